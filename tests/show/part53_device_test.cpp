// The bird scene on the off-screen device: the real start-up and frame director over the program's
// archive, the part added to the show's timeline for its span, frames rendered at chosen beats.

#include "show_frames.h"

#include "platform/util.h"
#include "show/part53.h"

#include <gtest/gtest.h>

using VAREVOZAZ::EFFECT::Part53;

namespace {

constexpr int pictureWidth = 1280;
constexpr int pictureHeight = 720;

// One show for the suite: the resource manager keeps the device of the first application started.
class Part53OnDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        show = new ShowFrames;
        if (show->initCode() != 0)
            return;
        initialised = show->add(new Part53, 264.0f, 328.0f);
    }
    static void TearDownTestSuite() {
        delete show;
        show = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(show->initCode(), 0);
        ASSERT_TRUE(initialised);
    }
    static void renderAt(float beat) { ASSERT_TRUE(show->renderAt(beat, "part53")); }
    static Picture colourTarget() { return show->colourTarget(); }
    static std::vector<float> depthTarget() { return show->depthTarget(); }

    static ShowFrames* show;
    static bool initialised;
};

ShowFrames* Part53OnDevice::show = nullptr;
bool Part53OnDevice::initialised = false;

// The share of the rectangle's depth values that are 0 (nothing drawn there but the sky).
double emptyShare(const std::vector<float>& depth, int left, int top, int right, int bottom) {
    int empty = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            empty += depth[static_cast<std::size_t>(y) * pictureWidth + x] == 0.0f;
    return empty / static_cast<double>((right - left) * (bottom - top));
}

} // namespace

TEST_F(Part53OnDevice, TheCourtyardShowsSkyAboveAndGroundBelow) {
    renderAt(264.0f);
    EXPECT_LT(emptyShare(depthTarget(), 0, 620, pictureWidth, pictureHeight), 0.05)
        << "drawn from local beat 0";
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
    const Picture shaded = show->shadedTarget();
    const Rgb shadedGround = shaded.mean(0, 620, pictureWidth, pictureHeight);
    EXPECT_NEAR(shadedGround.brightest(), ground.brightest(), ground.brightest() * 0.5)
        << "the occlusion pass wrote the shaded picture";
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

// The blue light of the bars, summed over the picture: what is clearly bluer than it is red.
double blueLight(const Picture& picture) {
    double sum = 0.0;
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4)
        if (picture.rgba[i + 2] > picture.rgba[i] + 40)
            sum += picture.rgba[i + 2];
    return sum;
}

// Local beat 24 is a hit of the even groups' drum, 0.9 beats later every group is back at rest.
TEST_F(Part53OnDevice, TheLightBarsFlashOnTheDrums) {
    renderAt(288.0f);
    const double onHit = blueLight(colourTarget());
    renderAt(288.9f);
    const double atRest = blueLight(colourTarget());
    EXPECT_GT(onHit, atRest * 1.5);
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
