// Frames through the real start-up on the off-screen display: the first frame of the show, and a
// frame of the fully faded-in picture with a test pattern standing in for the parts.

#include "tests/assets/started_app.h"
#include "tests/support/fresh_process.h"

#include "show/timeline.h"

#include <d3d9_readback.h>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int screenWidth = 1280;
constexpr int pictureTop = 152; // the 720-row picture in the 1024-row back buffer
constexpr int pictureBottom = 872;

// Stands in for the parts: flat blocks in the scene target, a bar that also glows, and the orange
// block near in depth (the rest is background, depth 0).
class TestPattern : public VAREVOZAZ::EFFECT::Effect {
public:
    void update(FrameContext&) override {}
    void render(FrameContext& context) override {
        fill(nullptr, D3DCOLOR_ARGB(255, 0x20, 0x28, 0x38));
        fill(&block, D3DCOLOR_ARGB(255, 0xC0, 0x60, 0x20));
        fill(&square, D3DCOLOR_ARGB(255, 0x30, 0xA0, 0x50));
        fill(&bar, D3DCOLOR_ARGB(255, 0xFF, 0xFF, 0xFF));
        device->SetRenderTarget(0, context.targets[1]);
        fill(&bar, D3DCOLOR_ARGB(255, 0xFF, 0xE0, 0xA0));
        device->SetRenderTarget(0, context.targets[3]);
        fill(&block, D3DCOLOR_ARGB(255, 0x80, 0, 0));
        device->SetRenderTarget(0, context.targets[0]);
    }

    static constexpr RECT block{200, 200, 600, 500};
    static constexpr RECT square{900, 500, 1000, 600};
    static constexpr RECT bar{700, 340, 1100, 380};

private:
    void fill(const RECT* rect, D3DCOLOR colour) {
        const D3DRECT area = rect == nullptr ? D3DRECT{0, 0, 1280, 720}
                                             : D3DRECT{rect->left, rect->top, rect->right, rect->bottom};
        device->Clear(1, &area, D3DCLEAR_TARGET, colour, 1.0f, 0);
    }
};

// Each test starts the show from its first frame, on an application and device of its own: it runs
// in a fresh process (the managers keep the first device of a process).
class Frames : public ::testing::Test {
protected:
    template <class Body>
    void onFreshApp(Body body) {
        inFreshProcess([&] {
            started = std::make_unique<StartedApp>();
            ASSERT_EQ(started->initCode, 0);
            body();
        });
    }

    std::vector<std::uint8_t> backBuffer() {
        std::vector<std::uint8_t> pixels;
        EXPECT_EQ(d3d9port::readSurfaceRgba8(started->app->backBufferSurface(), pixels), D3D_OK);
        return pixels;
    }

    // The brightest channel of the back-buffer pixel at picture coordinates (x, y).
    static int pictureAt(const std::vector<std::uint8_t>& pixels, int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y + pictureTop) * screenWidth + x) * 4;
        return std::max({pixels[at], pixels[at + 1], pixels[at + 2]});
    }

    static void expectBarsBlack(const std::vector<std::uint8_t>& pixels) {
        int lit = 0;
        for (int y = 0; y < 1024; ++y) {
            if (y >= pictureTop && y < pictureBottom)
                continue;
            for (int x = 0; x < screenWidth; ++x) {
                const std::size_t at = (static_cast<std::size_t>(y) * screenWidth + x) * 4;
                lit += pixels[at] != 0 || pixels[at + 1] != 0 || pixels[at + 2] != 0;
            }
        }
        EXPECT_EQ(lit, 0) << "pixels lit outside the picture rectangle";
    }

    std::unique_ptr<StartedApp> started;
};

} // namespace

TEST_F(Frames, TheFirstFrameStartsTheShowAtBeatFourFadedOut) {
    onFreshApp([&] {
        ASSERT_EQ(started->app->renderFrame(), D3D_OK);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        EXPECT_EQ(started->app->framesRendered(), 1u);
        EXPECT_GE(started->app->currentFrame().beats, 4.0f);
        EXPECT_LT(started->app->currentFrame().beats, 4.5f);
        EXPECT_FALSE(started->app->quitRequested());
        EXPECT_TRUE(started->app->lastErrorText().empty());
        const std::vector<std::uint8_t> pixels = backBuffer();
        expectBarsBlack(pixels);
        int brightest = 0;
        for (int y = 0; y < 720; y += 7)
            for (int x = 0; x < screenWidth; x += 7)
                brightest = std::max(brightest, pictureAt(pixels, x, y));
        EXPECT_EQ(brightest, 0) << "before beat 8 the global amplitude is 0";
    });
}

// Runs the show's clock for real until the fade-in is complete (beat 16, about 5.6 s).
TEST_F(Frames, TheFadedInCompositeShowsTheSceneWithBloomAndGlowInsideThePicture) {
    onFreshApp([&] {
        bool added = false;
        auto* pattern = new TestPattern();
        started->app->showTimeline()->clear(); // the pattern alone, not beside the show's parts
        started->app->showTimeline()->add(pattern, added);
        pattern->addSpan(0.0f, 1000.0f);
        while (started->app->framesRendered() == 0 || started->app->currentFrame().beats < 16.5f)
            ASSERT_EQ(started->app->renderFrame(), D3D_OK);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        const std::vector<std::uint8_t> pixels = backBuffer();
        expectBarsBlack(pixels);
        const int background = pictureAt(pixels, 100, 650);
        const int block = pictureAt(pixels, 400, 350);
        const int bar = pictureAt(pixels, 900, 360);
        EXPECT_GT(background, 10);
        EXPECT_GT(block, background + 60) << "the orange block";
        EXPECT_GT(bar, 230) << "the white bar";
        const int besideBar = pictureAt(pixels, 900, 400);
        const int farFromBar = pictureAt(pixels, 900, 470);
        EXPECT_GT(besideBar, farFromBar + 8) << "bloom and glow spread around the bar";
        // Depth of field: the near block keeps its edge, the background square's edge is softened.
        EXPECT_GT(pictureAt(pixels, 203, 350) * 100, block * 85);
        EXPECT_LT(pictureAt(pixels, 903, 550) * 100, pictureAt(pixels, 950, 550) * 90);
    });
}
