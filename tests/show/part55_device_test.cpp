// The opening scene on the off-screen device with the program's own archive: what init finds and
// hides, the parameters the beat writes into the document, and large areas of the frame targets at
// beats where the script shows or hides the arcs and the title, before and after the occlusion pass.

#include "tests/assets/started_app.h"

#include "collada/material_elements.h"
#include "collada/scene.h"
#include "show/float_param.h"
#include "show/part55.h"

#include <d3d9_readback.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace VAREVOZAZ::EFFECT;
using nsDedoZudazu::nsColladaLoader::CLNode;

namespace {

// Show beat at which the part's span starts; the script's local beat e is the show beat minus
// this.
constexpr float firstBeat = 8.0f;

// Colour, normal and depth targets of one frame, read back.
struct Frame {
    UINT width = 0;
    UINT height = 0;
    std::vector<std::uint8_t> colour; // RGBA of the part's colour target
    std::vector<std::uint8_t> shaded; // RGBA of target 0, which the occlusion pass writes
    std::vector<float> depth;

    // Share of the pixels in the box (fractions of the picture) that pass the test.
    template <class Test>
    float share(float left, float top, float right, float bottom, Test test) const {
        return share(colour, left, top, right, bottom, test);
    }
    template <class Test>
    float share(const std::vector<std::uint8_t>& rgba, float left, float top, float right, float bottom,
                Test test) const {
        // The casts round down, and x1 and y1 are exclusive, so boxes that share an edge don't
        // count a pixel twice. The box has to cover at least one pixel, because its area is the
        // divisor below.
        const UINT x0 = static_cast<UINT>(left * static_cast<float>(width));
        const UINT x1 = static_cast<UINT>(right * static_cast<float>(width));
        const UINT y0 = static_cast<UINT>(top * static_cast<float>(height));
        const UINT y1 = static_cast<UINT>(bottom * static_cast<float>(height));
        std::size_t passing = 0;
        for (UINT y = y0; y < y1; ++y)
            for (UINT x = x0; x < x1; ++x)
                passing += test(&rgba[(static_cast<std::size_t>(y) * width + x) * 4]) ? 1 : 0;
        return static_cast<float>(passing) / static_cast<float>((x1 - x0) * (y1 - y0));
    }
};

// Bytes are in the order red, green, blue. The upper limit on red is what keeps white out: (100,
// 180, 255) passes, (255, 255, 255) does not, and no pixel can pass both this test and white().
bool cyan(const std::uint8_t* p) {
    return p[2] > 200 && p[1] > 140 && p[0] < 140;
}

// The limits fall from red to blue, so a slightly warm white such as (210, 195, 185) still passes.
bool white(const std::uint8_t* p) {
    return p[0] > 200 && p[1] > 190 && p[2] > 180;
}

// One application, part and depth-stencil serve the whole suite. Tests therefore call drawAt for
// the beat they need and rely on nothing an earlier test has drawn.
class Part55OnDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        started = new StartedApp;
        // Returning here leaves depthStencil null and initCode non-zero, so SetUp stops each test
        // before it reaches the part or the device.
        if (started->initCode != 0)
            return;
        device = started->app->direct3dDevice();
        part = new Part55;
        initResult = part->init(1280, 1024, 16.0f / 9.0f, device, 128.0f);
        part->addSpan(firstBeat, 72.0f);
        D3DSURFACE_DESC description{};
        // The depth-stencil takes its size from the colour target it is used with, not from the
        // size passed to init.
        started->app->currentFrame().targets[1]->GetDesc(&description);
        device->CreateDepthStencilSurface(description.Width, description.Height, D3DFMT_D24S8,
                                          D3DMULTISAMPLE_NONE, 0, TRUE, &depthStencil, nullptr);
    }
    static void TearDownTestSuite() {
        // The surface and the part were made with the application's device, so they go before the
        // application does.
        if (depthStencil != nullptr)
            depthStencil->Release();
        delete part;
        delete started;
    }
    void SetUp() override {
        ASSERT_EQ(started->initCode, 0);
        ASSERT_NE(depthStencil, nullptr);
    }

    // One frame at local beat e as the frame director runs it: update, clear, render.
    static Frame drawAt(float e) {
        // Works on a copy, so the beat set here doesn't alter the application's own frame.
        FrameContext context = started->app->currentFrame();
        context.beats = firstBeat + e;
        // At 128 beats a minute, local beat 48 is show beat 56, or 26.25 seconds.
        context.seconds = context.beats * 60.0f / 128.0f;
        context.deltaSeconds = 1.0f / 30.0f;
        part->update(context);
        device->SetDepthStencilSurface(depthStencil);
        // Clear acts on the surfaces bound at that moment, so it has to follow the part's update
        // and the binding of the depth-stencil. The latter was created with discard on, so its
        // contents can't be counted on from one frame to the next.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        device->BeginScene();
        part->render(context);
        device->EndScene();
        // Takes the depth-stencil off the device again, so that it isn't left bound between frames
        // or at teardown.
        device->SetDepthStencilSurface(nullptr);
        Frame frame;
        D3DSURFACE_DESC description{};
        context.targets[1]->GetDesc(&description);
        frame.width = description.Width;
        frame.height = description.Height;
        // The pixels are copied out of the targets, so a test can hold two frames and compare them
        // although the second was drawn over the first.
        d3d9port::readSurfaceRgba8(context.targets[1], frame.colour);
        d3d9port::readSurfaceRgba8(context.targets[0], frame.shaded);
        d3d9port::readSurfaceFloats(context.targets[3], frame.depth);
        return frame;
    }

    static StartedApp* started;
    static IDirect3DDevice9* device;
    static Part55* part;
    static int initResult;
    static IDirect3DSurface9* depthStencil;
};

StartedApp* Part55OnDevice::started = nullptr;
IDirect3DDevice9* Part55OnDevice::device = nullptr;
Part55* Part55OnDevice::part = nullptr;
// Stays at -1 if the application did not start and init was never called.
int Part55OnDevice::initResult = -1;
IDirect3DSurface9* Part55OnDevice::depthStencil = nullptr;

} // namespace

TEST_F(Part55OnDevice, InitHidesExactlyTheGuidePlanes) {
    EXPECT_EQ(initResult, 0);
    // Covers both sides of the limit: Plane01 to Plane06 keep draw mode 1, Plane07 to Plane33 must
    // have 0. The ids need the leading zero that %02d gives.
    for (int n = 1; n <= 33; ++n) {
        wchar_t id[32];
        std::swprintf(id, 32, L"Plane%02d-node", n);
        auto* node = static_cast<CLNode*>(part->scene()->findObject(id));
        ASSERT_NE(node, nullptr) << n;
        EXPECT_EQ(node->drawMode, n >= 7 ? 0 : 1) << n;
    }
}

TEST_F(Part55OnDevice, TheBeatReachesTheDocumentsParameters) {
    // Drawn only for its side effect: the update writes the script's values into the document, and
    // the picture is dropped. The expected numbers are the script's for local beat 48; the outer
    // arcs, for example, are fully revealed there, so their glow is 8.5 * 1 - 8 = 0.5.
    drawAt(48.0f);
    struct Case {
        const wchar_t* material;
        const wchar_t* param;
        float value;
    };
    for (const Case& c :
         {Case{L"kaarimat2", L"cc10", 0.5f}, Case{L"kaarimat3", L"cc10", 2.0f},
          Case{L"kaarimat3_sivu", L"cc10", 0.5f}, Case{L"kaarimat2", L"cc2", 55.0f},
          Case{L"kaarimat3", L"cc2", 38.0f}, Case{L"mattekstiposs_dorn", L"cc7", 1.9f},
          Case{L"mattekstiposs_dorn", L"cc5", 17.0f}, Case{L"mattekstiposs_dorn", L"cc4", -0.8f}}) {
        const auto* param = findFloatParam(*part->scene(), c.material, c.param);
        ASSERT_NE(param, nullptr) << c.param;
        EXPECT_FLOAT_EQ(param->value, c.value) << c.param;
    }
}

TEST_F(Part55OnDevice, OuterArcsAppearOnlyOnceTheBeatRevealsThem) {
    // At local beat 1 the script's arc reveal is still 0; it is past one half by beat 24.
    const Frame hidden = drawAt(1.0f);
    const Frame shown = drawAt(24.0f);
    EXPECT_LT(hidden.share(0, 0, 1, 1, cyan), 0.0005f);
    EXPECT_GT(shown.share(0, 0, 1, 1, cyan), 0.02f);
}

TEST_F(Part55OnDevice, TheTitleCameraShowsTheTitleInTheMiddleAtItsDistance) {
    const Frame frame = drawAt(42.0f);
    EXPECT_GT(frame.share(0.3f, 0.4f, 0.7f, 0.55f, white), 0.15f);
    EXPECT_LT(frame.share(0.0f, 0.8f, 0.2f, 1.0f, white), 0.02f) << "the floor stays dark";
    EXPECT_GT(frame.share(frame.shaded, 0.3f, 0.4f, 0.7f, 0.55f, white), 0.1f)
        << "the occlusion pass shows it";
    // The view distance of the title: the camera flies from 16 to 11.5 units in front of it.
    std::vector<float> middle;
    // The same box as above in whole-number fractions: 2/5 to 11/20 of the height and 3/10 to 7/10
    // of the width. Keeping only white pixels leaves out the background between the letters, whose
    // depth says nothing about the title.
    for (UINT y = frame.height * 2 / 5; y < frame.height * 11 / 20; ++y)
        for (UINT x = frame.width * 3 / 10; x < frame.width * 7 / 10; ++x)
            if (white(&frame.colour[(static_cast<std::size_t>(y) * frame.width + x) * 4]))
                middle.push_back(frame.depth[static_cast<std::size_t>(y) * frame.width + x]);
    // The median below needs at least one element, so an empty list has to end the test here.
    ASSERT_FALSE(middle.empty());
    // nth_element puts the median in place without a full sort. A median is hardly moved by a few
    // stray white pixels at another depth, as a mean would be.
    std::nth_element(middle.begin(), middle.begin() + middle.size() / 2, middle.end());
    // The limits leave 1.5 units below the nearest distance of the flight and 1 above the
    // farthest.
    EXPECT_GT(middle[middle.size() / 2], 10.0f);
    EXPECT_LT(middle[middle.size() / 2], 17.0f);
}

// Open question of the opening part, the camera when none is found: from local beat 64 the script
// names no camera, and the part keeps the view, projection and position of the last frame that had
// one (as every part does when its camera is missing), while the lens values fall back before the
// lookup as its render step says.
TEST_F(Part55OnDevice, WithoutACameraTheLastViewIsKept) {
    drawAt(60.0f);
    const PartCamera seen = part->viewCamera();
    ASSERT_GT(seen.zNear, 0.001f) << "Camera04 gives its own near plane";
    drawAt(65.0f);
    const PartCamera& kept = part->viewCamera();
    EXPECT_EQ(0, std::memcmp(&kept.view, &seen.view, sizeof(D3DXMATRIX)));
    EXPECT_EQ(0, std::memcmp(&kept.projection, &seen.projection, sizeof(D3DXMATRIX)));
    EXPECT_EQ(kept.position, seen.position);
    EXPECT_FLOAT_EQ(kept.zNear, 0.001f);
    EXPECT_FLOAT_EQ(kept.zFar, 1000.0f);
    EXPECT_FLOAT_EQ(kept.fovDegrees, 0.0f);
    EXPECT_FLOAT_EQ(kept.depthRange, 1.0f);
}
