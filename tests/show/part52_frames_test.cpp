// The corridor part on the off-screen device with the program's own archive: what init binds, and
// frames at chosen beats read back from the targets the part draws into. Each frame is also written
// as a PNG beside the test for looking at.

#include "tests/assets/started_app.h"

#include "assets/resource_manager.h"
#include "collada/scene.h"
#include "platform/util.h"
#include "show/part52.h"
#include "show/particle_settings.h"
#include "show/timeline.h"
#include "textures/png_writer.h"

#include <d3d9_readback.h>
#include <win32_virtual_clock.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace VAREVOZAZ::EFFECT;
using nsDedoZudazu::nsColladaLoader::CLMaterial;
using nsDedoZudazu::nsColladaLoader::CLNode;
using nsDedoZudazu::nsColladaParser::CPParameterFloat;
using nsDedoZudazu::nsColladaParser::CPParameterFloat4;
using nsDedoZudazu::nsColladaParser::CPParameterNode;

namespace {

// Beat at which the part's first span opens. The tests add local beats to it, so firstBeat + 32 is
// show beat 200.
constexpr float firstBeat = 168.0f;
// Converts beats to seconds as beat * 60 / bpm: one beat lasts 0.46875 s, and beat 168 falls at
// 78.75 s.
constexpr float bpm = 128.0f;

// The brightness of a target over a coarse grid: mean of the brightest channel and the share of lit
// samples.
struct Coverage {
    // On the 0 to 255 byte scale. It holds a running sum until coverage() divides it by the sample
    // count.
    float meanBrightness = 0.0f;
    // A fraction from 0 to 1, likewise a plain count until the final division.
    float litShare = 0.0f;
};

// All tests share one application, one part and one depth surface, held in statics, so the part
// keeps its state from test to test. A test that reads script values or the camera must therefore
// first draw the beat it means with frameAt().
class CorridorOnDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        started = new StartedApp;
        // After a failed start the part stays null and initResult stays -1. SetUp() then fails
        // each test before its body runs, and the teardown copes with the null pointers.
        if (started->initCode != 0)
            return;
        part = new Part52;
        initResult = part->init(1280, 720, 16.0f / 9.0f, started->app->direct3dDevice(), bpm);
        // The spans leave gaps at 218 to 220, 222 to 224 and 226 to 228. The beats drawn by the
        // tests lie inside spans.
        for (const BeatSpan& span : {BeatSpan{168, 216}, BeatSpan{216, 218}, BeatSpan{220, 222},
                                     BeatSpan{224, 226}, BeatSpan{228, 232}})
            part->addSpan(span.startBeat, span.endBeat);
        // Has the same 1280 by 720 size as the pictures the tests read back; frameAt() binds it
        // for each frame.
        started->app->direct3dDevice()->CreateDepthStencilSurface(
            1280, 720, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, TRUE, &depthStencil, nullptr);
    }
    static void TearDownTestSuite() {
        // The part and the depth surface were made on the application's device, so both go before
        // the application does.
        delete part;
        if (depthStencil != nullptr)
            depthStencil->Release();
        delete started;
    }
    void SetUp() override {
        ASSERT_EQ(started->initCode, 0);
        ASSERT_EQ(initResult, 0);
    }

    // One frame as the frame director runs it: update, clear, render inside a scene.
    static FrameContext frameAt(float beat) {
        // A local copy: the beat and times set below do not alter the application's own frame,
        // while the target pointers still name its surfaces.
        FrameContext context = started->app->currentFrame();
        context.beats = beat;
        // Derived from the same beat, so the part never sees a beat and a time that disagree.
        context.seconds = beat * 60.0f / bpm;
        context.deltaSeconds = 1.0f / 60.0f;
        IDirect3DDevice9* device = started->app->direct3dDevice();
        device->SetRenderTarget(0, context.targets[0]);
        part->update(context);
        // Must come before the clear: Direct3D 9 rejects a depth clear when no depth surface is
        // bound. The clear then fills it with 1.0, the farthest depth.
        device->SetDepthStencilSurface(depthStencil);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        device->BeginScene();
        part->render(context);
        device->EndScene();
        // Callers use the returned context to find the targets. They have to read them back before
        // drawing another frame, which may overwrite the contents.
        return context;
    }

    // Samples the centre of every 8 by 8 block, 160 by 90 points or 14400 in all, and writes the
    // whole picture out as a PNG first. The surface must be 1280 by 720, since that row length is
    // fixed in the index.
    static Coverage coverage(IDirect3DSurface9* surface, const std::string& png) {
        std::vector<std::uint8_t> rgba;
        EXPECT_EQ(d3d9port::readSurfaceRgba8(surface, rgba), D3D_OK);
        writeFrame(rgba, png);
        Coverage c;
        int samples = 0;
        for (int y = 4; y < 720; y += 8)
            for (int x = 4; x < 1280; x += 8) {
                // Four bytes per pixel, rows without padding: the first sample, x = 4 and y = 4,
                // starts at byte (4 * 1280 + 4) * 4 = 20496.
                const std::size_t at = (static_cast<std::size_t>(y) * 1280 + x) * 4;
                // The largest channel, not the average, so a saturated colour counts in full: (0,
                // 0, 200) scores 200 rather than 67.
                const int brightest = std::max({rgba[at], rgba[at + 1], rgba[at + 2]});
                c.meanBrightness += static_cast<float>(brightest);
                // Values up to 4 still count as black, so faint noise does not pass for a drawn
                // picture.
                c.litShare += brightest > 4 ? 1.0f : 0.0f;
                ++samples;
            }
        c.meanBrightness /= static_cast<float>(samples);
        c.litShare /= static_cast<float>(samples);
        return c;
    }

    // Expects exactly 1280 by 720 RGBA pixels. Alpha is written as 1, so the PNG is opaque
    // whatever the target holds there.
    static void writeFrame(const std::vector<std::uint8_t>& rgba, const std::string& name) {
        textures::Image image(1280, 720);
        for (std::size_t i = 0; i < image.pixels.size(); ++i)
            image.pixels[i] = {rgba[i * 4] / 255.0f, rgba[i * 4 + 1] / 255.0f, rgba[i * 4 + 2] / 255.0f,
                               1.0f};
        textures::writePng(name, image);
    }

    static StartedApp* started;
    static Part52* part;
    static int initResult;
    static IDirect3DSurface9* depthStencil;
};

StartedApp* CorridorOnDevice::started = nullptr;
Part52* CorridorOnDevice::part = nullptr;
// Starts as a failure, so a set-up that never reaches init() cannot look like success.
int CorridorOnDevice::initResult = -1;
IDirect3DSurface9* CorridorOnDevice::depthStencil = nullptr;

// The four values of a float4 parameter bound to a material.
D3DXVECTOR4 float4Param(CLMaterial* material, const wchar_t* name) {
    auto* binding = material == nullptr ? nullptr : material->findParam(name);
    // The kind is checked first because the static_cast below checks nothing at run time. A
    // missing material, a missing binding or another kind all give four times -1.
    if (binding == nullptr || binding->parameter->kind != CPParameterNode::float4Value)
        return {-1, -1, -1, -1};
    const float* v = static_cast<CPParameterFloat4*>(binding->parameter)->values;
    return {v[0], v[1], v[2], v[3]};
}

// Returns -1 for anything missing or of another kind. The values expected by the tests are 0 or
// above, so a lost binding cannot pass.
float floatParam(CLMaterial* material, const wchar_t* name) {
    auto* binding = material == nullptr ? nullptr : material->findParam(name);
    if (binding == nullptr || binding->parameter->kind != CPParameterNode::floatValue)
        return -1.0f;
    return static_cast<CPParameterFloat*>(binding->parameter)->value;
}

// The median of the depth target over a block of the picture.
float medianDepth(const std::vector<float>& depth, int left, int top, int size) {
    // The block must lie wholly inside the 1280 by 720 picture; the index is not range-checked.
    std::vector<float> block;
    for (int y = top; y < top + size; ++y)
        for (int x = left; x < left + size; ++x)
            block.push_back(depth[static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)]);
    // Only the middle element needs its sorted place, so a full sort is avoided. For a 100 by 100
    // block that is element 5000 of 10000. A median ignores a few stray pixels, such as a thin
    // object crossing the block, which would pull a mean.
    std::nth_element(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(block.size() / 2),
                     block.end());
    return block[block.size() / 2];
}

} // namespace

// Every part makes its particle systems one way: 4096 of the type, and the archive's texture when one
// is named.
TEST_F(CorridorOnDevice, PartParticlesAreMadeWithTheNamedTexture) {
    IDirect3DDevice9* device = started->app->direct3dDevice();
    VAREVOZAZ::New2ParticleSystem textured;
    VAREVOZAZ::New2ParticleSystem plain;
    createPartParticles(textured, device, 0, L"transparency.png");
    createPartParticles(plain, device, 1);
    IDirect3DBaseTexture9* sprite = nullptr;
    ASSERT_TRUE(ResourceManager::instance()->loadTexture(L"transparency.png", &sprite));
    // Compares pointers: the particle system must hold the very texture the resource manager hands
    // out for that name, not a second load of it.
    EXPECT_EQ(textured.spriteTexture(), sprite);
    EXPECT_EQ(plain.spriteTexture(), nullptr);
    EXPECT_EQ(textured.particleCount(), 4096u);
    EXPECT_EQ(textured.particleType(), 0);
    EXPECT_EQ(plain.particleType(), 1);
}

TEST_F(CorridorOnDevice, InitBindsTheEnvironmentCubeAndHidesTheUnusedNode) {
    auto* ball = static_cast<CLMaterial*>(part->corridor().findObject(L"_8_-_Default"));
    ASSERT_NE(ball, nullptr);
    auto* cube = findTextureBinding(ball, L"CubeTexture");
    ASSERT_NE(cube, nullptr);
    // The material must sample the same cube texture that Util hands out as its colour target, so
    // identity is checked, not likeness.
    EXPECT_EQ(cube->texture, VAREVOZAZ::Util::instance()->cubeColourTarget());
    EXPECT_NE(ball->findParam(L"cubeProjPos"), nullptr);
    auto* panels = static_cast<CLMaterial*>(part->panels().findObject(L"_1_-_Default"));
    ASSERT_NE(panels, nullptr);
    EXPECT_NE(panels->findParam(L"glowPos"), nullptr);
    EXPECT_NE(panels->findParam(L"beat"), nullptr);
    auto* tubes = static_cast<CLMaterial*>(part->corridor().findObject(L"tennismat"));
    ASSERT_NE(tubes, nullptr);
    EXPECT_NE(tubes->findParam(L"cutplane"), nullptr);
    auto* hidden = static_cast<CLNode*>(part->corridor().findObject(L"pinatoja-node"));
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->drawMode, 0);
    EXPECT_EQ(part->corridor().effects.size(), 3u) << "the corridor's three effects compile";
    EXPECT_EQ(part->panels().effects.size(), 1u);
}

TEST_F(CorridorOnDevice, EveryBeatOfThePartFillsThePictureWithTheCorridor) {
    // The first four beats lie in the long opening span, including its very first beat; 217, 221
    // and 230 fall in later, shorter ones.
    for (float beat : {168.0f, 176.0f, 190.0f, 205.0f, 217.0f, 221.0f, 230.0f}) {
        const FrameContext context = frameAt(beat);
        const std::string name = "part52_beat" + std::to_string(static_cast<int>(beat));
        const Coverage colour = coverage(context.targets[1], name + ".png");
        const Coverage shaded = coverage(context.targets[0], name + "_shaded.png");
        // Only coverage matters here. The depth values themselves are checked as floats in the
        // depth target's own test.
        const Coverage depth = coverage(context.targets[3], name + "_depth.png");
        EXPECT_GT(colour.litShare, 0.6f) << "beat " << beat;
        EXPECT_GT(colour.meanBrightness, 12.0f) << "beat " << beat;
        EXPECT_GT(shaded.litShare, 0.6f) << "the occlusion pass writes the shaded picture; beat " << beat;
        EXPECT_GT(depth.litShare, 0.95f) << "the hall surrounds every camera; beat " << beat;
    }
}

TEST_F(CorridorOnDevice, ThePanelsFlareBeforeTheBreakAndGoDarkInIt) {
    // A fiftieth of a beat apart the camera has hardly moved; the panels' pulse drops from 2.5 to 0.
    const Coverage flare = coverage(frameAt(firstBeat + 30.74f).targets[1], "part52_flare.png");
    const Coverage dark = coverage(frameAt(firstBeat + 30.76f).targets[1], "part52_break.png");
    EXPECT_GT(flare.meanBrightness, dark.meanBrightness * 1.3f);
}

TEST_F(CorridorOnDevice, TheCameraCutsToTheChaseAtBeat32) {
    frameAt(firstBeat + 31.9f);
    // Copied by value, because the next frame moves the camera.
    const D3DXVECTOR3 orbit = part->camera().position;
    frameAt(firstBeat + 32.0f);
    const D3DXVECTOR3 chase = part->camera().position;
    // 32 beats * 60 / 128 = 15 s, the plain time since the part began.
    EXPECT_FLOAT_EQ(part->animationSeconds(), 15.0f) << "no warp at 32 exactly";
    const D3DXVECTOR3 moved = chase - orbit;
    EXPECT_GT(D3DXVec3Length(&moved), 10.0f);
    frameAt(firstBeat + 32.05f);
    // Just after the cut the animation runs 5 s ahead: 0.05 beats past it the plain time is 15.023
    // s, and 20.023 s is expected.
    EXPECT_NEAR(part->animationSeconds(), 20.0f + 0.05f * 60.0f / bpm, 1e-3f);
}

TEST_F(CorridorOnDevice, TheScriptReachesTheMaterialsItIsBoundTo) {
    auto* tubes = static_cast<CLMaterial*>(part->corridor().findObject(L"tennismat"));
    auto* panels = static_cast<CLMaterial*>(part->panels().findObject(L"_1_-_Default"));
    auto* ball = static_cast<CLMaterial*>(part->corridor().findObject(L"_8_-_Default"));
    auto* lift = static_cast<CLNode*>(part->corridor().findObject(L"nostotuubit-node"));
    auto* tennis = static_cast<CLNode*>(part->corridor().findObject(L"tennis-node"));
    ASSERT_NE(lift, nullptr);
    ASSERT_NE(tennis, nullptr);

    // The script writes the material parameters while the frame runs, so a frame has to be drawn
    // before they are read.
    frameAt(firstBeat);
    const D3DXVECTOR4 lowCut = float4Param(tubes, L"cutplane");
    EXPECT_NEAR(lowCut.z, 1.0f, 1e-5f) << "the lift's third row points up";
    // With the normal at (0, 0, 1), n · pos reduces to the z of the lift's position, which is _43.
    EXPECT_NEAR(lowCut.w, lift->world._43, 1e-3f) << "n · pos of the lift, below the floor at the start";
    EXPECT_LT(lowCut.w, 0.0f);
    EXPECT_NEAR(floatParam(tubes, L"cd7"), 0.35f, 1e-5f);
    const D3DXVECTOR4 glow = float4Param(panels, L"glowPos");
    // Exact equality holds because the position is passed on unchanged, with w set to 0.
    EXPECT_EQ(glow, D3DXVECTOR4(tennis->world._41, tennis->world._42, tennis->world._43, 0.0f));
    EXPECT_EQ(float4Param(ball, L"cubeProjPos"), glow);

    frameAt(firstBeat + 31.0f);
    EXPECT_EQ(floatParam(panels, L"beat"), 0.0f) << "dark in the break";
    EXPECT_GT(float4Param(tubes, L"cutplane").w, 50.0f) << "the lift is near the ceiling";
    frameAt(firstBeat + 40.0f);
    EXPECT_EQ(float4Param(tubes, L"cutplane").w, 100.0f);
    // 40 beats are 18.75 s, and a quarter of that is 4.6875. A clock still 5 s ahead, as just
    // after the cut, would give 5.9375.
    EXPECT_NEAR(floatParam(tubes, L"cc7"), 40.0f * 60.0f / bpm * 0.25f, 1e-3f)
        << "spin from unwarped seconds";
}

TEST_F(CorridorOnDevice, TheDepthTargetHoldsTheViewDepthInSceneUnits) {
    // At the start the camera looks down the hall from its near end: the far end wall lies some 300
    // units along the view above the picture's middle, the side walls some tens of units away at the
    // left edge.
    const FrameContext context = frameAt(firstBeat);
    std::vector<float> depth;
    ASSERT_EQ(d3d9port::readSurfaceFloats(context.targets[3], depth), D3D_OK);
    ASSERT_EQ(depth.size(), 1280u * 720u);
    // Columns 590 to 689 and rows 130 to 229: around the centre column, well above the middle row
    // 360.
    const float middle = medianDepth(depth, 590, 130, 100);
    // Columns 0 to 99 and rows 310 to 409, at the height of the picture's middle.
    const float left = medianDepth(depth, 0, 310, 100);
    EXPECT_GT(middle, 250.0f);
    EXPECT_LT(middle, 420.0f);
    EXPECT_GT(left, 1.0f);
    EXPECT_LT(left, 100.0f);
    EXPECT_GT(middle, left * 2.5f);
}

// The part inside the show's own frame: the director's clear, the part, the occlusion pass and the
// post-processing into the back buffer, at exact beats of a virtual clock.
TEST_F(CorridorOnDevice, ThroughTheFrameDirectorThePictureShowsTheCorridor) {
    DemoApp* app = started->app;
    bool added = false;
    // A separate instance goes on the timeline, because the fixture deletes its own part in
    // TearDownTestSuite().
    auto* played = new Part52;
    app->showTimeline()->clear(); // the part alone, not beside the show's own
    app->showTimeline()->add(played, added);
    ASSERT_TRUE(added);
    // One unbroken span covers all three beats drawn below.
    played->addSpan(168.0f, 232.0f);
    // In nanoseconds, so the virtual clock starts at one second.
    constexpr std::int64_t origin = 1'000'000'000;
    win32port::useVirtualClock(origin);
    ASSERT_EQ(app->renderFrame(), D3D_OK); // the first frame starts the clock at beat 4
    for (float beat : {176.0f, 205.0f, 221.0f}) {
        // The clock began at beat 4, so that offset comes off first: beat 176 is 172 beats or
        // 80.625 s later, which sets the clock to 81,625,000,000 ns.
        const double seconds = (static_cast<double>(beat) - 4.0) * 60.0 / 128.0;
        win32port::useVirtualClock(origin + static_cast<std::int64_t>(seconds * 1e9));
        ASSERT_EQ(app->renderFrame(), D3D_OK);
        // The director works this beat out from the clock. The tolerance of a thousandth of a beat
        // is about half a millisecond.
        EXPECT_NEAR(app->currentFrame().beats, beat, 1e-3f);
        std::vector<std::uint8_t> rgba;
        ASSERT_EQ(d3d9port::readSurfaceRgba8(app->backBufferSurface(), rgba), D3D_OK);
        ASSERT_EQ(rgba.size(), 1280u * 1024u * 4u);
        // The 16:9 picture lies in rows 152 to 871 of the 1024-row back buffer.
        std::vector<std::uint8_t> picture(rgba.begin() + 152 * 1280 * 4, rgba.begin() + 872 * 1280 * 4);
        const std::string name = "part52_show" + std::to_string(static_cast<int>(beat)) + ".png";
        writeFrame(picture, name);
        int lit = 0, samples = 0;
        // Looks at every 37th pixel, 24909 in all. As 37 shares no factor with the row length of
        // 1280, the samples drift across the columns instead of lining up in a few.
        for (std::size_t at = 0; at < picture.size(); at += 4 * 37, ++samples)
            lit += std::max({picture[at], picture[at + 1], picture[at + 2]}) > 12;
        // Multiplies before dividing to keep the integer limit accurate: 24909 * 6 / 10 gives
        // 14945.
        EXPECT_GT(lit, samples * 6 / 10) << "beat " << beat;
    }
    // The clock setting outlives this test's objects, so real time is put back for whatever runs
    // next.
    win32port::useRealClock();
}
