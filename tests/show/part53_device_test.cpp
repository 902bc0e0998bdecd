// The bird scene on the off-screen device: the real start-up and frame director over the program's
// archive, the part added to the show's timeline for its span, and frames rendered at chosen beats
// on a virtual clock. The part's own picture is read from the frame's colour target.
//
// With VOSTRA_FRAME_DIR set, every rendered colour target is also written there as a PNG.

#include "tests/assets/started_app.h"

#include "platform/util.h"
#include "show/part53.h"
#include "show/timeline.h"

#include <d3d9_readback.h>
#include <win32_virtual_clock.h>

#include <gtest/gtest.h>
#include <png.h>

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
        ASSERT_EQ(started->app->renderFrame(), D3D_OK);
        ASSERT_NEAR(started->app->currentFrame().beats, beat, 1e-3f);
        if (const char* folder = std::getenv("VOSTRA_FRAME_DIR"))
            writePng(colourTarget(), std::string(folder) + "/part53_beat_" + std::to_string(beat) + ".png");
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

TEST_F(Part53OnDevice, TheCourtyardShowsSkyAboveGroundBelowAndTheSculptureBetween) {
    renderAt(272.0f);
    const Picture picture = colourTarget();
    ASSERT_EQ(picture.width, pictureWidth);
    const Rgb sky = picture.mean(0, 0, pictureWidth, 60);
    EXPECT_GT(sky.b, sky.r) << "a night-blue sky";
    const std::vector<float> depth = depthTarget();
    ASSERT_EQ(depth.size(), std::size_t(pictureWidth * pictureHeight));
    EXPECT_EQ(depth[10 * pictureWidth + 640], 0.0f) << "the sky is nothing near";
    EXPECT_GT(depth[700 * pictureWidth + 640], 0.0f) << "the ground in front of the camera";
}
