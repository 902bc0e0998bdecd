// The bloom on the started application's device: its level sizes, offsets and weights, and a bloom
// that spreads light from what passes the threshold only.

#include "tests/assets/started_app.h"

#include "effects/blur_utils.h"

#include <d3d9_readback.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

using VAREVOZAZ::BlurUtils;

namespace {

constexpr UINT width = 1280;
constexpr UINT height = 720;

class Bloom : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(started.initCode, 0);
        device = started.app->direct3dDevice();
        // The levels are laid out for this size, and the tests' expected numbers follow from 1280
        // × 720.
        ASSERT_TRUE(bloom.init(device, width, height));
    }

    StartedApp& started = sharedApp();
    IDirect3DDevice9* device = nullptr;
    BlurUtils bloom;
};

// Takes the largest of red, green and blue and leaves alpha out, since an opaque alpha of 255
// would outweigh any colour. The pixels must come from a surface 1280 wide.
int brightest(const std::vector<std::uint8_t>& pixels, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
    return std::max({pixels[at], pixels[at + 1], pixels[at + 2]});
}

} // namespace

TEST_F(Bloom, LevelsShrinkByTwoToSixWithOffsetsInTheirOwnTexels) {
    const float sizes[5][2] = {{640, 360}, {426, 240}, {320, 180}, {256, 144}, {213, 120}};
    // Level k has the full size divided by k + 2 with the fraction dropped: 1280 / 3 gives 426 and
    // 1280 / 6 gives 213.
    for (int k = 0; k < BlurUtils::levelCount; ++k) {
        EXPECT_EQ(bloom.levelSize(k).x, sizes[k][0]) << k;
        EXPECT_EQ(bloom.levelSize(k).y, sizes[k][1]) << k;
        EXPECT_FLOAT_EQ(bloom.horizontalOffsetsOf(k)[8], 8.0f / sizes[k][0]) << k;
        EXPECT_FLOAT_EQ(bloom.verticalOffsetsOf(k)[0], -8.0f / sizes[k][1]) << k;
    }
    // The nine taps lie two texels apart around the middle, from −8 to 8: at level 0 one step is 2
    // / 640 = 0.003125.
    const float expected[9] = {-0.0125f,  -0.009375f, -0.00625f, -0.003125f, 0.0f,
                               0.003125f, 0.00625f,   0.009375f, 0.0125f};
    for (int i = 0; i < BlurUtils::tapCount; ++i)
        EXPECT_FLOAT_EQ(bloom.horizontalOffsetsOf(0)[i], expected[i]) << i;
}

TEST_F(Bloom, WeightsAreASymmetricGaussianSummingToOne) {
    const float* w = bloom.weights();
    EXPECT_NEAR(std::accumulate(w, w + BlurUtils::tapCount, 0.0f), 1.0f, 1e-6f);
    // The first four weights and the middle one. Mirrored, they sum to 2 × 0.425973 + 0.148054 =
    // 1, so the blur keeps the overall brightness.
    const float expected[5] = {0.067784f, 0.095404f, 0.121786f, 0.140999f, 0.148054f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(w[i], expected[i], 1e-6f) << i;
        EXPECT_EQ(w[i], w[8 - i]) << i;
    }
}

TEST_F(Bloom, SpreadsLightAroundWhatPassesTheLimitOnly) {
    IDirect3DTexture9* sourceTexture = nullptr;
    IDirect3DSurface9* source = nullptr;
    ASSERT_EQ(device->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                    &sourceTexture, nullptr),
              D3D_OK);
    ASSERT_EQ(sourceTexture->GetSurfaceLevel(0, &source), D3D_OK);
    device->SetRenderTarget(0, source);
    // The background's 0x40 is about 0.25 and the dim square's 0xC0 about 0.75, both under the
    // limit of 0.9; only the white square passes.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(255, 0x40, 0x40, 0x40), 1.0f, 0);
    const D3DRECT bright{300, 300, 340, 340};
    const D3DRECT dim{900, 300, 940, 340}; // light grey: below a limit of 0.9
    device->Clear(1, &bright, D3DCLEAR_TARGET, D3DCOLOR_ARGB(255, 0xFF, 0xFF, 0xFF), 1.0f, 0);
    device->Clear(1, &dim, D3DCLEAR_TARGET, D3DCOLOR_ARGB(255, 0xC0, 0xC0, 0xC0), 1.0f, 0);
    bloom.render(0, source, 0.9f);

    IDirect3DSurface9* result = nullptr;
    ASSERT_EQ(bloom.bloomTexture()->GetSurfaceLevel(0, &result), D3D_OK);
    std::vector<std::uint8_t> pixels;
    ASSERT_EQ(d3d9port::readSurfaceRgba8(result, pixels), D3D_OK);
    EXPECT_GT(brightest(pixels, 320, 320), 100) << "the bright square blooms";
    // The square ends at row 340, so this probe sits 20 pixels outside it and can only be lit by
    // the blur.
    EXPECT_GT(brightest(pixels, 320, 360), 8) << "its light spreads beyond its edge";
    EXPECT_GT(brightest(pixels, 320, 320), brightest(pixels, 320, 360));
    EXPECT_LT(brightest(pixels, 920, 320), 3) << "the dim square stays below the limit";
    EXPECT_LT(brightest(pixels, 100, 650), 3) << "the background gives no bloom";
    // GetSurfaceLevel added a reference to each of the two surfaces, so both are released as well
    // as the texture created here.
    result->Release();
    source->Release();
    sourceTexture->Release();
}

// Open question of the bloom, its loading steps and its first argument: init draws the steps its own
// algorithm places (two after the result target, two per level: twelve), not the four of the loading
// screen's list; and render's first argument is the int that has no effect (the frame director passes
// 0), not the frame context.
TEST_F(Bloom, InitDrawsTwelveRingStepsAndRenderIgnoresItsFirstArgument) {
    const std::uint32_t before = started.app->loadingStepsDrawn();
    BlurUtils second; // its effect is already compiled, so only the bloom's own steps count
    ASSERT_TRUE(second.init(device, 640, 360));
    EXPECT_EQ(started.app->loadingStepsDrawn(), before + 12);

    IDirect3DSurface9* source = started.app->sceneSurface();
    device->SetRenderTarget(0, source);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(255, 0x20, 0x20, 0x20), 1.0f, 0);
    const D3DRECT bright{600, 300, 680, 380};
    device->Clear(1, &bright, D3DCLEAR_TARGET, D3DCOLOR_ARGB(255, 0xFF, 0xFF, 0xFF), 1.0f, 0);
    std::vector<std::uint8_t> pictures[2];
    for (int i = 0; i < 2; ++i) {
        bloom.render(i == 0 ? 0 : 12345, source, 0.9f);
        IDirect3DSurface9* result = nullptr;
        ASSERT_EQ(bloom.bloomTexture()->GetSurfaceLevel(0, &result), D3D_OK);
        ASSERT_EQ(d3d9port::readSurfaceRgba8(result, pictures[i]), D3D_OK);
        result->Release();
    }
    EXPECT_GT(brightest(pictures[0], 640, 340), 100);
    EXPECT_EQ(pictures[0], pictures[1]);
}
