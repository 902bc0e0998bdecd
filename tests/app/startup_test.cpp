// The real start-up on the off-screen display: the packed archive linked in, a 1280 × 1024 window,
// music off. Checks the loading ring it draws and the state it leaves.

#include "app/demo_app.h"
#include "app/setup_dialog.h"
#include "app/window_procedure.h"
#include "tests/support/fresh_process.h"

#include <d3d9_readback.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

constexpr int modeWidth = 1280;
constexpr int modeHeight = 1024;
constexpr int ringCentreX = 640;
constexpr int ringCentreY = 512;          // the 720-row picture starts at row 152
constexpr float ringMiddleRadius = 68.8f; // between the inner (64) and outer (73.6) edges

// Every test reads the state of a first start-up (its steps, the random sequence's first draws), so
// each runs its start-up in a fresh process; SetUp, which runs in both, only makes the window.
class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        app = new DemoApp(0.0f);
        app->enumerateDisplayModes();
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = showWindowProcedure;
        windowClass.lpszClassName = L"Demo";
        RegisterClassExW(&windowClass);
        choices.modeIndex = -1;
        for (std::size_t i = 0; i < app->displayModeCount(); ++i)
            if (app->displayMode(i).Width == modeWidth && app->displayMode(i).Height == modeHeight)
                choices.modeIndex = static_cast<std::int32_t>(i);
        ASSERT_GE(choices.modeIndex, 0) << "the off-screen display offers 1280x1024";
        choices.vsync = true;
        choices.showWindow =
            CreateWindowExW(0, L"Demo", L"Vostra by Ostrelin", WS_CAPTION | WS_SYSMENU, 0, 0, modeWidth + 8,
                            modeHeight + 28, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(choices.showWindow, nullptr);
    }
    void TearDown() override { delete app; }

    // Brightness (red) of the back buffer at a clock angle on the ring's centre line, 0 = 12 o'clock.
    int ringAt(const std::vector<std::uint8_t>& pixels, float clockDegrees) {
        const float radians = clockDegrees * 3.14159265f / 180.0f;
        const int x = ringCentreX + static_cast<int>(std::lround(ringMiddleRadius * std::sin(radians)));
        const int y = ringCentreY - static_cast<int>(std::lround(ringMiddleRadius * std::cos(radians)));
        return pixels[(static_cast<std::size_t>(y) * modeWidth + static_cast<std::size_t>(x)) * 4];
    }

    std::vector<std::uint8_t> stepTo(std::uint32_t count) {
        while (app->loadingStepsDrawn() < count)
            app->loadingStep();
        std::vector<std::uint8_t> pixels;
        EXPECT_EQ(d3d9port::readSurfaceRgba8(app->backBufferSurface(), pixels), D3D_OK);
        return pixels;
    }

    DemoApp* app = nullptr;
    SetupChoices choices{};
};

} // namespace

TEST_F(Startup, InitSucceedsAndDrawsOneStepPerUnitOfWork) {
    inFreshProcess([&] {
        ASSERT_EQ(app->init(choices), 0)
            << "last error: " << std::string(app->lastErrorText().begin(), app->lastErrorText().end());
        EXPECT_TRUE(app->lastErrorText().empty());
        // The start-up's own work: noise textures 9, picture and half-size targets 6, depth-stencil 1,
        // radial targets 2, bloom targets 12 and the bloom 1, music 1, one per effect created (4), the post
        // effects 2. The six parts' documents add one step per geometry (101) and animation (52), and the
        // effects and textures the parts load first add 26.
        EXPECT_EQ(app->loadingStepsDrawn(), 38u + 101u + 52u + 26u);
    });
}

TEST_F(Startup, TheRingClosesClockwiseFromTheTopAndFadesInItsLastQuarter) {
    inFreshProcess([&] {
        ASSERT_EQ(app->init(choices), 0);
        // The start-up draws 217 steps, 216 segments: clockwise from the top to about 285 degrees, already
        // fading (value 4 (1 − 216/273) ≈ 0.84).
        const std::vector<std::uint8_t> started = stepTo(0);
        for (float degrees : {10.0f, 80.0f, 180.0f, 270.0f})
            EXPECT_GT(ringAt(started, degrees), 180) << degrees;
        EXPECT_LT(ringAt(started, 300.0f), 5) << "not reached yet";
        EXPECT_LT(ringAt(started, 350.0f), 5) << "anticlockwise of the top is still empty";

        const std::vector<std::uint8_t> fading = stepTo(240); // value 4 (1 − 239/273) ≈ 0.50
        EXPECT_NEAR(ringAt(fading, 90.0f), 127, 12);
        EXPECT_GT(ringAt(fading, 300.0f), 100);

        const std::vector<std::uint8_t> done = stepTo(280);
        EXPECT_LT(ringAt(done, 90.0f), 3) << "complete and black from step 273 on";
    });
}

TEST_F(Startup, BarsOutsideThePictureStayBlackAndTheRingEdgesAreDark) {
    inFreshProcess([&] {
        ASSERT_EQ(app->init(choices), 0);
        const std::vector<std::uint8_t> pixels = stepTo(150);
        auto red = [&](int x, int y) { return pixels[(static_cast<std::size_t>(y) * modeWidth + x) * 4]; };
        for (int y : {0, 100, 151, 872, 1000})
            for (int x : {0, 640, 1279})
                EXPECT_EQ(red(x, y), 0) << x << "," << y;
        EXPECT_GT(red(ringCentreX + 69, ringCentreY), 200) << "centre line at 3 o'clock";
        EXPECT_LT(red(ringCentreX + 64, ringCentreY), 40) << "inner edge";
        EXPECT_LT(red(ringCentreX + 73, ringCentreY), 60) << "outer edge";
    });
}

TEST(LoadingRing, ValueAndTriangleCountPerStep) {
    EXPECT_FLOAT_EQ(loadingRingValue(0, 273), 1.0f);
    EXPECT_EQ(loadingRingPrimitives(0, 273), 0u);
    EXPECT_EQ(loadingRingPrimitives(1, 273), 2u);
    EXPECT_NEAR(loadingRingValue(210, 273), 0.923f, 0.001f);
    EXPECT_FLOAT_EQ(loadingRingValue(273, 273), 0.0f);
    EXPECT_EQ(loadingRingPrimitives(273, 273), 544u);
    EXPECT_FLOAT_EQ(loadingRingValue(400, 273), 0.0f);
    EXPECT_EQ(loadingRingPrimitives(400, 273), 544u);
}

namespace {

std::vector<std::uint8_t> levelZero(IDirect3DTexture9* texture) {
    IDirect3DSurface9* surface = nullptr;
    std::vector<std::uint8_t> pixels;
    if (SUCCEEDED(texture->GetSurfaceLevel(0, &surface))) {
        d3d9port::readSurfaceRgba8(surface, pixels);
        surface->Release();
    }
    return pixels;
}

} // namespace

// Nothing draws from the shared sequence before the noise: its texels are the generator's first
// outputs mod 255, one per grey texel in row order, then four per colour texel (red, green, blue, alpha).
TEST_F(Startup, NoiseTexturesHoldTheSequenceInTheirFillingOrder) {
    inFreshProcess([&] {
        ASSERT_EQ(app->init(choices), 0);
        std::mt19937 reference;
        std::vector<std::uint32_t> draws(1024 * 1024 + 128 * 128 * 4);
        for (std::uint32_t& draw : draws)
            draw = static_cast<std::uint32_t>(reference()) % 255;
        const std::vector<std::uint8_t> grey = levelZero(app->greyNoiseTexture());
        ASSERT_EQ(grey.size(), 1024u * 1024u * 4u);
        for (const std::size_t texel : {std::size_t(0), std::size_t(1), std::size_t(1024),
                                        std::size_t(777777), std::size_t(1024 * 1024 - 1)}) {
            EXPECT_EQ(grey[texel * 4], draws[texel]) << texel;
            EXPECT_EQ(grey[texel * 4 + 2], draws[texel]) << texel;
        }
        const std::vector<std::uint8_t> colour = levelZero(app->randomNoiseTexture());
        ASSERT_EQ(colour.size(), 128u * 128u * 4u);
        for (const std::size_t texel : {std::size_t(0), std::size_t(129), std::size_t(128 * 128 - 1)}) {
            const std::size_t first = 1024 * 1024 + texel * 4;
            EXPECT_EQ(colour[texel * 4 + 0], draws[first + 0]) << "red of " << texel;
            EXPECT_EQ(colour[texel * 4 + 1], draws[first + 1]) << "green of " << texel;
            EXPECT_EQ(colour[texel * 4 + 2], draws[first + 2]) << "blue of " << texel;
        }
    });
}
