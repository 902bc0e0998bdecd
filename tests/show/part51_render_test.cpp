// The shard-cube scene on the off-screen device, driven by the real frame director over the real
// archive: what its init binds, and what its frames leave in the frame's targets, the environment
// cube and the shadow map. With VOSTRA_FRAME_DIR set, every checked frame is also written there as
// PPM images (colour target and final picture) for looking at.

#include "../assets/started_app.h"

#include "app/show_timing.h"
#include "collada/material_elements.h"
#include "platform/util.h"
#include "show/part51.h"
#include "show/part51_script.h"
#include "show/timeline.h"

#include <d3d9_readback.h>
#include <win32_virtual_clock.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using VAREVOZAZ::Util;
using VAREVOZAZ::EFFECT::Part51;
using namespace nsDedoZudazu::nsColladaLoader;

namespace {

// Added to every beat time handed to the virtual clock. The beat showStartBeatOffset falls exactly
// on it, because nanosecondsAtBeat gives 0 there.
constexpr std::int64_t clockOrigin = 1'000'000'000;

std::int64_t nanosecondsAtBeat(float beat) {
    // The beats since the start offset become seconds through 60 / tempo, then nanoseconds; at a
    // tempo of 120 one beat would be 500,000,000. The sum is done in double because a float's
    // seven or so digits can't hold a nanosecond count of this size.
    return std::llround((double(beat) - double(showStartBeatOffset)) * 60.0 / double(showTempo) * 1e9);
}

struct Picture {
    UINT width = 0;
    UINT height = 0;
    // Four bytes a pixel, row after row without padding; the indexing in brightness and the loops
    // over the whole picture depend on that.
    std::vector<std::uint8_t> rgba;

    // Mean of red + green + blue over a rectangle given in fractions of the picture.
    float brightness(float left, float top, float right, float bottom) const {
        double sum = 0.0;
        std::size_t count = 0;
        // The edges are cut down to whole pixels, and the right and bottom ones are left out: 0.25
        // to 0.75 of a width of 1280 covers columns 320 to 959. Nothing is clamped, so the
        // fractions must lie within 0 to 1.
        for (UINT y = UINT(top * float(height)); y < UINT(bottom * float(height)); ++y)
            for (UINT x = UINT(left * float(width)); x < UINT(right * float(width)); ++x) {
                const std::size_t at = (std::size_t(y) * width + x) * 4;
                sum += rgba[at] + rgba[at + 1] + rgba[at + 2];
                ++count;
            }
        // The three channels are added, not averaged, so the scale runs from 0 to 765 and a
        // threshold of 40 means about 13 a channel. An empty rectangle counts as black.
        return count == 0 ? 0.0f : float(sum / double(count));
    }
    // The fraction of pixels with any colour.
    float coverage() const {
        std::size_t lit = 0;
        // A sum of up to 6 still counts as black, so a pixel of (2, 2, 2) is unlit and (3, 2, 2)
        // is lit.
        for (std::size_t at = 0; at < rgba.size(); at += 4)
            lit += rgba[at] + rgba[at + 1] + rgba[at + 2] > 6 ? 1 : 0;
        return float(lit) / float(rgba.size() / 4);
    }
    void writePpm(const std::string& path) const {
        FILE* file = std::fopen(path.c_str(), "wb");
        // A folder that can't be written to only loses the image; the test's result doesn't depend
        // on it.
        if (file == nullptr)
            return;
        std::fprintf(file, "P6\n%u %u\n255\n", width, height);
        // The P6 format holds three bytes a pixel, so the fourth byte of each pixel is stepped
        // over.
        for (std::size_t at = 0; at < rgba.size(); at += 4)
            std::fwrite(&rgba[at], 1, 3, file);
        std::fclose(file);
    }
};

// The size comes from the surface itself, so the same helper serves frame targets, the back buffer
// and a cube face. It doesn't release the surface; that stays with the caller.
Picture read(IDirect3DSurface9* surface) {
    Picture picture;
    D3DSURFACE_DESC description{};
    surface->GetDesc(&description);
    picture.width = description.Width;
    picture.height = description.Height;
    d3d9port::readSurfaceRgba8(surface, picture.rgba);
    return picture;
}

// One application for the suite: the managers keep the device of the first one started.
class Part51Show : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Set before the application exists, so that any reading of this clock during its start
        // gives clockOrigin, the point from which renderAt counts.
        win32port::useVirtualClock(clockOrigin);
        started = new StartedApp;
        // Leaving early here or below needs no report of its own: SetUp asserts both results
        // before every test, and a failed assertion there keeps the test body from running.
        if (started->initCode != 0)
            return;
        bool ok = false;
        part = new Part51;
        started->app->showTimeline()->clear(); // the part alone, not beside the show's own
        initResult = started->app->showTimeline()->add(part, ok);
        if (!ok)
            return;
        // The value returned by add names the part to addSpan, and SetUp expects it to be 0. The
        // span puts local beat 0 at show beat 72 and runs for 96 beats, which is why the tests
        // subtract 72.
        started->app->showTimeline()->addSpan(initResult, 72.0f, 168.0f);
        renderAt(showStartBeatOffset);
    }
    static void TearDownTestSuite() {
        delete started;
        started = nullptr;
        // The real clock comes back only after the application is gone, so its shutdown still runs
        // on virtual time and later suites don't inherit a stopped clock.
        win32port::useRealClock();
    }
    void SetUp() override {
        ASSERT_EQ(started->initCode, 0) << "the show must start over the real archive";
        ASSERT_EQ(initResult, 0) << "the part's init";
    }
    // The time is absolute, not a step from the last frame, so tests may jump to beats in any
    // order. Each call draws one whole frame through the application, which also moves the part's
    // frame counter when the beat is inside its span.
    static void renderAt(float beat) {
        win32port::useVirtualClock(clockOrigin + nanosecondsAtBeat(beat));
        started->app->renderFrame();
    }
    static void keep(const Picture& picture, const std::string& name) {
        if (const char* folder = std::getenv("VOSTRA_FRAME_DIR"))
            picture.writePpm(std::string(folder) + "/" + name + ".ppm");
    }
    static float materialValue(const wchar_t* material, const wchar_t* name) {
        auto* value = dynamic_cast<nsDedoZudazu::nsColladaParser::CPParameterFloat*>(
            part->sceneA().findMaterialParam(material, name));
        // NaN is unequal to everything, itself included, so a missing or differently typed
        // parameter fails the comparison instead of passing for some real value.
        return value == nullptr ? NAN : value->value;
    }

    static StartedApp* started;
    static Part51* part; // owned by the timeline
    static int initResult;
};

StartedApp* Part51Show::started = nullptr;
Part51* Part51Show::part = nullptr;
// Starts as a failure, so SetUp stops the tests if the suite's set-up returns before the part is
// added.
int Part51Show::initResult = -1;

} // namespace

TEST_F(Part51Show, InitPutsTheSharedTargetsIntoTheMaterials) {
    CLScene& scene = part->sceneA();
    auto* reflective = static_cast<CLMaterial*>(scene.findObject(L"_7_-_Default"));
    auto* floor = static_cast<CLMaterial*>(scene.findObject(L"tasomatshadow"));
    ASSERT_NE(reflective, nullptr);
    ASSERT_NE(floor, nullptr);
    // The comparison is by pointer: the material must hold the shared target itself, since a
    // different texture would not receive what the frames draw.
    EXPECT_EQ(findTextureBinding(reflective, L"CubeTexture")->texture, Util::instance()->cubeColourTarget());
    EXPECT_EQ(findTextureBinding(floor, L"ShadowTexture")->texture, Util::instance()->shadowTarget1024());
    EXPECT_NE(reflective->findParam(L"cubePos"), nullptr);
    EXPECT_NE(floor->findParam(L"lightMatrix"), nullptr);
    EXPECT_NE(floor->findParam(L"lightPosition"), nullptr);
    EXPECT_NE(static_cast<CLMaterial*>(scene.findObject(L"virta1"))->findParam(L"objectid"), nullptr);
    EXPECT_EQ(scene.effects.size(), 4u) << "every effect of the scene compiles";
}

// The frames across the part: the scripted values reach the document's handles, the environment cube
// catches the ribbons, the shadow map holds the casters, and the colour target shows the scene in
// its middle, and the occlusion pass turns it into the frame's picture.
TEST_F(Part51Show, FramesAcrossThePart) {
    // Held by reference, so that after each renderAt it shows the beat and targets of the frame
    // just drawn.
    const FrameContext& frame = started->app->currentFrame();
    // In local beats these are 4, 24, 38, 58, 73, 80 and 93, which takes in every camera of the
    // part's table as well as the hit at 80.
    const float beats[] = {76.0f, 96.0f, 110.0f, 130.0f, 145.0f, 152.0f, 165.0f};
    // Other tests may already have drawn frames in this suite, so the count is compared with its
    // value on entry and not with zero.
    std::uint32_t frames = part->framesRendered();
    for (float beat : beats) {
        renderAt(beat);
        // Taken from the frame and not from the requested beat, because the trip through
        // nanoseconds can shift it slightly. At beat 152 that matters: pulse jumps from 0 to 1
        // exactly at e = 80.
        const float e = frame.beats - 72.0f;
        EXPECT_EQ(part->framesRendered(), ++frames) << "one render per frame";
        EXPECT_FLOAT_EQ(materialValue(L"_7_-_Default", L"cc4"), VAREVOZAZ::EFFECT::part51::pulse(e)) << beat;
        EXPECT_FLOAT_EQ(materialValue(L"_7_-_Default", L"cc10"), VAREVOZAZ::EFFECT::part51::ramp(e)) << beat;
        EXPECT_FLOAT_EQ(materialValue(L"kiekko", L"cc1"), VAREVOZAZ::EFFECT::part51::disc(e)) << beat;
        EXPECT_FLOAT_EQ(materialValue(L"mathaara", L"cd11"), e * 0.03125f * 15.0f) << beat;

        const Picture colour = read(frame.targets[1]);
        keep(colour, "colour_" + std::to_string(int(beat)));
        keep(read(started->app->backBufferSurface()), "picture_" + std::to_string(int(beat)));
        EXPECT_GT(colour.brightness(0.3f, 0.3f, 0.7f, 0.7f), 40.0f)
            << "the shards and ribbons at beat " << beat;
        EXPECT_GT(colour.coverage(), 0.3f) << "the floor and scene at beat " << beat;
        const Picture shaded = read(frame.targets[0]);
        keep(shaded, "shaded_" + std::to_string(int(beat)));
        EXPECT_GT(shaded.coverage(), 0.3f) << "the occlusion pass wrote the picture at beat " << beat;
        EXPECT_GT(shaded.brightness(0.3f, 0.3f, 0.7f, 0.7f), 30.0f) << "beat " << beat;

        IDirect3DSurface9* face = nullptr;
        ASSERT_EQ(
            Util::instance()->cubeColourTarget()->GetCubeMapSurface(D3DCUBEMAP_FACE_POSITIVE_X, 0, &face),
            D3D_OK);
        const Picture side = read(face);
        // GetCubeMapSurface and GetSurfaceLevel each add a reference, which has to be given back
        // once the pixels are copied out.
        face->Release();
        EXPECT_GT(side.coverage(), 0.005f) << "ribbon light in the environment cube at beat " << beat;

        IDirect3DSurface9* shadow = nullptr;
        ASSERT_EQ(Util::instance()->shadowTarget1024()->GetSurfaceLevel(0, &shadow), D3D_OK);
        std::vector<float> distances;
        d3d9port::readSurfaceFloats(shadow, distances);
        shadow->Release();
        std::size_t casters = 0;
        // In this part the shared map holds distances, not the 0 to 1 depths of the closing part,
        // so only values between 12 and 70 count as casters. They must fill over a fifth of the
        // map.
        for (float d : distances)
            casters += d > 12.0f && d < 70.0f ? 1 : 0;
        EXPECT_GT(float(casters) / float(distances.size()), 0.2f)
            << "light distances in the shadow map at beat " << beat;
    }
}

namespace {

const D3DXVECTOR3 noShake(0.0f, 0.0f, 0.0f);

bool sameView(const D3DXMATRIX& a, const D3DXMATRIX& b) {
    // The index runs over all sixteen elements, row i / 4 and column i % 4, so 6 is m[1][2]. The
    // tolerance applies to each element alone.
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i / 4][i % 4] - b.m[i / 4][i % 4]) > 1e-5f)
            return false;
    return true;
}

} // namespace

// Either side of the cut at local beat 16 the view is the camera the table names; from local beat 76
// on, the camera stands off its node by the shake of this frame's random values.
TEST_F(Part51Show, TheCameraCutsAndShakes) {
    using VAREVOZAZ::EFFECT::PartCamera;
    using VAREVOZAZ::EFFECT::updatePartCamera;
    const float aspect = 16.0f / 9.0f;
    CLScene& scene = part->sceneA();
    struct Cut {
        float beat;
        const wchar_t* node;
        const wchar_t* camera;
        const wchar_t* otherNode;
    };
    // The cut lies at show beat 72 + 16 = 88, and a tenth of a beat on either side keeps clear of
    // clock rounding. The view built from the other node must differ, or a match with the expected
    // one would prove nothing.
    for (const Cut& cut : {Cut{87.9f, L"Camera01-node", L"Camera01-camera", L"Camera03-node"},
                           Cut{88.1f, L"Camera03-node", L"Camera03-camera", L"Camera01-node"}}) {
        renderAt(cut.beat);
        PartCamera expected, other;
        // Computed after renderAt, so that it reads the nodes in the state the frame left them in.
        updatePartCamera(&scene, cut.node, cut.camera, aspect, noShake, expected);
        updatePartCamera(&scene, cut.otherNode, cut.camera, aspect, noShake, other);
        EXPECT_TRUE(sameView(part->mainCamera().view, expected.view)) << "beat " << cut.beat;
        EXPECT_FALSE(sameView(part->mainCamera().view, other.view)) << "beat " << cut.beat;
        EXPECT_FLOAT_EQ(part->mainCamera().depthRange, expected.depthRange) << "beat " << cut.beat;
    }

    renderAt(150.0f);
    const float e = started->app->currentFrame().beats - 72.0f;
    const float k = VAREVOZAZ::EFFECT::part51::shakeAmount(e);
    // Local beat 78 gives 0.0625 * 0.45, about 0.028. With no shake the comparisons below would
    // hold trivially.
    ASSERT_GT(k, 0.0f);
    int count = 0;
    const float* r = Util::instance()->randomTable(count);
    // Each frame takes three consecutive table entries starting at three times its number, wrapped
    // at the table's end: frame 10 uses entries 30, 31 and 32. The counter must be read after the
    // render and before any further frame.
    const std::size_t n = 3u * part->framesRendered();
    const std::size_t size = std::size_t(count);
    PartCamera still;
    updatePartCamera(&scene, L"Camera04-node", L"Camera04-camera", aspect, noShake, still);
    const D3DXVECTOR3 moved = part->mainCamera().position - still.position;
    EXPECT_NEAR(moved.x, k * r[n % size], 1e-4f);
    EXPECT_NEAR(moved.y, k * r[(n + 1) % size], 1e-4f);
    EXPECT_NEAR(moved.z, k * r[(n + 2) % size], 1e-4f);
    EXPECT_GT(D3DXVec3Length(&moved), 0.0f);
}
