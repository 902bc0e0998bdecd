// The bird scene on the off-screen device: the real start-up and frame director over the program's
// archive, the part added to the show's timeline for its span, and frames rendered at chosen beats
// on a virtual clock. The part's own picture is read from the frame's colour target.
//
// With VOSTRA_FRAME_DIR set, every rendered colour target is also written there as a PNG, and the
// time each frame took to render is printed.

#include "tests/assets/started_app.h"

#include "platform/util.h"
#include "show/part53.h"
#include "show/timeline.h"

#include <d3d9_readback.h>
#include <win32_virtual_clock.h>

#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <cstdio>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using VAREVOZAZ::EFFECT::Part53;

namespace {

constexpr std::int64_t clockOrigin = 1'000'000'000;
constexpr float firstFrameBeat = 4.0f; // the director starts the show clock here
constexpr int pictureWidth = 1280;
constexpr int pictureHeight = 720;

struct Rgb {
    double r = 0, g = 0, b = 0;
    double brightest() const { return std::max({r, g, b}); }
};

struct Picture {
    std::vector<std::uint8_t> rgba;
    int width = 0;

    // The mean colour of a rectangle of the picture.
    Rgb mean(int left, int top, int right, int bottom) const {
        Rgb sum;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
                sum.r += rgba[at];
                sum.g += rgba[at + 1];
                sum.b += rgba[at + 2];
            }
        const double count = static_cast<double>((right - left) * (bottom - top));
        return {sum.r / count, sum.g / count, sum.b / count};
    }
};

Picture readSurface(IDirect3DSurface9* surface) {
    Picture picture;
    D3DSURFACE_DESC description{};
    surface->GetDesc(&description);
    picture.width = static_cast<int>(description.Width);
    EXPECT_EQ(d3d9port::readSurfaceRgba8(surface, picture.rgba), D3D_OK);
    return picture;
}

void writePng(const Picture& picture, const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height =
        static_cast<png_uint_32>(picture.rgba.size() / 4 / static_cast<std::size_t>(picture.width));
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb;
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4)
        rgb.insert(rgb.end(), {picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]});
    png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr);
}

// Stands in for the occlusion pass that closes the part: unbinds the normal and depth targets so the
// director's post passes, which clear what is bound, leave them as the part drew them.
class ClosingPass : public VAREVOZAZ::EFFECT::Effect {
public:
    void update(FrameContext&) override {}
    void render(FrameContext&) override {
        device->SetRenderTarget(1, nullptr);
        device->SetRenderTarget(2, nullptr);
    }
};

class Part53OnDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        win32port::useVirtualClock(clockOrigin);
        started = new StartedApp;
        if (started->initCode != 0)
            return;
        bool added = false;
        VAREVOZAZ::EFFECT::Timeline* timeline = started->app->showTimeline();
        const int index = timeline->add(new Part53, added);
        initialised = added;
        timeline->addSpan(index, 264.0f, 328.0f);
        const int closing = timeline->add(new ClosingPass, added);
        timeline->addSpan(closing, 264.0f, 328.0f);
        started->app->renderFrame();
    }
    static void TearDownTestSuite() {
        delete started;
        started = nullptr;
        win32port::useRealClock();
    }
    void SetUp() override {
        ASSERT_EQ(started->initCode, 0);
        ASSERT_TRUE(initialised);
    }

    // Renders the frame at that show beat; beats must rise from one call to the next.
    static void renderAt(float beat) {
        const double seconds = static_cast<double>(beat - firstFrameBeat) * 60.0 / 128.0;
        win32port::useVirtualClock(clockOrigin + static_cast<std::int64_t>(seconds * 1e9));
        const auto before = std::chrono::steady_clock::now();
        ASSERT_EQ(started->app->renderFrame(), D3D_OK);
        const Picture picture = colourTarget();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - before;
        ASSERT_NEAR(started->app->currentFrame().beats, beat, 1e-3f);
        if (const char* folder = std::getenv("VOSTRA_FRAME_DIR")) {
            std::printf("beat %.2f: %.1f ms\n", static_cast<double>(beat), took.count());
            writePng(picture, std::string(folder) + "/part53_beat_" + std::to_string(beat) + ".png");
        }
    }
    static Picture colourTarget() { return readSurface(started->app->currentFrame().targets[1]); }
    static std::vector<float> depthTarget() {
        std::vector<float> depth;
        EXPECT_EQ(d3d9port::readSurfaceFloats(started->app->currentFrame().targets[3], depth), D3D_OK);
        return depth;
    }

    static StartedApp* started;
    static bool initialised;
};

StartedApp* Part53OnDevice::started = nullptr;
bool Part53OnDevice::initialised = false;

} // namespace

// The share of the rectangle's depth values that are 0 (nothing drawn there but the sky).
double emptyShare(const std::vector<float>& depth, int left, int top, int right, int bottom) {
    int empty = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            empty += depth[static_cast<std::size_t>(y) * pictureWidth + x] == 0.0f;
    return empty / static_cast<double>((right - left) * (bottom - top));
}

TEST_F(Part53OnDevice, TheCourtyardShowsSkyAboveAndGroundBelow) {
    renderAt(272.0f);
    const Picture picture = colourTarget();
    ASSERT_EQ(picture.width, pictureWidth);
    const Rgb sky = picture.mean(0, 0, 300, 80);
    EXPECT_GT(sky.b, sky.g) << "a night-blue sky";
    EXPECT_LT(sky.brightest(), 60.0);
    const Rgb ground = picture.mean(0, 620, pictureWidth, pictureHeight);
    EXPECT_GT(ground.brightest(), 20.0) << "the lit ground";
    const std::vector<float> depth = depthTarget();
    ASSERT_EQ(depth.size(), std::size_t(pictureWidth * pictureHeight));
    EXPECT_GT(emptyShare(depth, 0, 0, 300, 80), 0.95) << "the sky has no depth";
    EXPECT_LT(emptyShare(depth, 0, 620, pictureWidth, pictureHeight), 0.05) << "the ground has";
}

// The environment cube is captured around the ball: its shards glow in the faces, while the ball
// itself, which holds the cube's camera, leaves itself out.
TEST_F(Part53OnDevice, TheBallsCubeHoldsItsShardsButNotTheBall) {
    renderAt(280.0f);
    IDirect3DCubeTexture9* cube = VAREVOZAZ::Util::instance()->cubeColourTarget();
    ASSERT_NE(cube, nullptr);
    int shardPixels = 0;
    for (int face = 0; face < 6; ++face) {
        IDirect3DSurface9* surface = nullptr;
        ASSERT_EQ(cube->GetCubeMapSurface(static_cast<D3DCUBEMAP_FACES>(face), 0, &surface), D3D_OK);
        const Picture picture = readSurface(surface);
        surface->Release();
        int lit = 0;
        for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
            lit += picture.rgba[i] > 16 || picture.rgba[i + 1] > 16 || picture.rgba[i + 2] > 16;
            shardPixels += picture.rgba[i] > 150 && picture.rgba[i + 2] < picture.rgba[i] / 2;
        }
        EXPECT_LT(lit, static_cast<int>(picture.rgba.size() / 4 / 2)) << "face " << face << " is covered";
    }
    EXPECT_GT(shardPixels, 200) << "the orange shards around the ball";
}

// The centre line of column 0's middle bar passes through (0.7, 0) in clip space whatever the fan's
// angle: lit on the column's beat (m = 0.25), dark when only other columns play (m = 3).
TEST_F(Part53OnDevice, TheOverlayLightsItsBarsOnTheirBeats) {
    const int x = static_cast<int>((0.7f + 1.0f) * 0.5f * pictureWidth);
    const int y = pictureHeight / 2;
    renderAt(312.25f);
    const Rgb onBeat = colourTarget().mean(x - 1, y - 1, x + 2, y + 2);
    renderAt(315.0f);
    const Rgb offBeat = colourTarget().mean(x - 1, y - 1, x + 2, y + 2);
    EXPECT_GT(onBeat.r, offBeat.r + 60.0);
    EXPECT_GT(onBeat.r, onBeat.b + 60.0) << "the bars are orange";
}

TEST_F(Part53OnDevice, TheLastBeatsStillDrawTheWholeScene) {
    renderAt(327.9f);
    const std::vector<float> depth = depthTarget();
    EXPECT_LT(emptyShare(depth, 0, 500, pictureWidth, pictureHeight), 0.05);
    EXPECT_GT(colourTarget().mean(0, 0, pictureWidth, pictureHeight).brightest(), 25.0);
}
