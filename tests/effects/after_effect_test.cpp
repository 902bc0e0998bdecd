// The occlusion pass on the started application's device: its table of hemisphere vectors, the values
// it gives "ao_fx", and the shading of a traced scene of known shape.

#include "tests/assets/started_app.h"
#include "traced_scene.h"

#include "assets/shader_manager.h"
#include "effects/after_effect.h"
#include "platform/random.h"

#include <d3d9_readback.h>
#include <port_com.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using VAREVOZAZ::AfterEffect;

namespace {

// The view angle is in radians, a quarter of pi or 45 degrees, as D3DXMatrixPerspectiveFovRH takes
// it. The same four camera values go into the projection and into render, so the two must stay in
// step.
constexpr float zNear = 0.5f;
constexpr float zFar = 300.0f;
constexpr float fieldOfView = 0.78539816f;
constexpr float aspect = 16.0f / 9.0f;
constexpr float sceneRed = 0.8f; // the traced scene's colour, alpha 0.5

// Where the pass is drawn by hand: mean red of a pixel rectangle relative to the scene's red.
struct Area {
    const char* what;
    // The right column and bottom row are left out: 700, 130, 1250, 290 covers 550 by 160 pixels.
    int x0, y0, x1, y1; // pixels, half-open
};

// The application is shared, but each test gets its own fixture object, so a test may change
// frame, view and projection without carrying the change into the next one. The surfaces behind
// frame.targets are not copied.
class Occlusion : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests may use device
        // and frame unchecked.
        ASSERT_EQ(started.initCode, 0);
        device = started.app->direct3dDevice();
        frame = started.app->currentFrame();
        ASSERT_NE(frame.targets, nullptr);
        D3DSURFACE_DESC description{};
        frame.targets[0]->GetDesc(&description);
        width = static_cast<int>(description.Width);
        height = static_cast<int>(description.Height);
        // The identity view matches the traced scene, whose camera stands at the origin and looks
        // down -z in a right-handed space.
        D3DXMatrixIdentity(&view);
        D3DXMatrixPerspectiveFovRH(&projection, fieldOfView, aspect, zNear, zFar);
    }
    // Traces the fixture scene into frame targets 1 to 3, as a part would draw it.
    void drawScene(float depthScale) {
        // The scene is compiled on first use, so tests that never draw it do not pay for it, and a
        // second drawScene in the same test reuses it.
        if (!sceneReady) {
            sceneReady = scene.create(device);
            ASSERT_TRUE(sceneReady) << "the traced scene compiles";
        }
        // Skipping the first entry makes the scene's targets 0 to 2 the frame's targets 1 to 3,
        // and keeps frame target 0 free for the pass to write.
        scene.draw(frame.targets + 1, projection, depthScale);
    }

    // The pass over the traced scene, and what it wrote into frame target 0.
    std::vector<std::uint8_t> shade(AfterEffect& pass, float depthScale) {
        // The scene has to be traced before render, because the pass shades what these targets
        // hold.
        drawScene(depthScale);
        pass.render(&frame, view, projection, fieldOfView, aspect, zNear, zFar);
        EXPECT_EQ(device->EndScene(), D3D_OK) << "the pass leaves its scene begun";
        std::vector<std::uint8_t> rgba;
        // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value.
        EXPECT_EQ(d3d9port::readSurfaceRgba8(frame.targets[0], rgba), D3D_OK);
        // OCCLUSION_DUMP names a file that receives the picture as raw RGBA, to look at.
        if (const char* dump = std::getenv("OCCLUSION_DUMP"); dump != nullptr)
            std::ofstream(dump, std::ios::binary)
                .write(reinterpret_cast<const char*>(rgba.data()), static_cast<std::streamsize>(rgba.size()));
        return rgba;
    }

    // Gives 1 for an unshaded area: a mean byte of 204 divided by 255 * 0.8. A mean of 163.2 gives
    // 0.8. The area must hold at least one pixel and lie inside the picture, as neither is checked
    // here.
    float meanRed(const std::vector<std::uint8_t>& rgba, const Area& a) const {
        double sum = 0.0;
        for (int y = a.y0; y < a.y1; ++y)
            for (int x = a.x0; x < a.x1; ++x)
                sum += rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4];
        return static_cast<float>(sum / ((a.x1 - a.x0) * (a.y1 - a.y0)) /
                                  (255.0 * static_cast<double>(sceneRed)));
    }

    StartedApp& started = sharedApp();
    IDirect3DDevice9* device = nullptr;
    FrameContext frame;
    int width = 0;
    int height = 0;
    D3DXMATRIX view;
    D3DXMATRIX projection;
    TracedScene scene;
    bool sceneReady = false;
};

// The generator outputs that follow `last` in the reference sequence of seed 5489.
std::vector<std::uint32_t> outputsAfter(std::uint32_t last, std::size_t count) {
    // The shared generator may already have been drawn from, so its position is found by searching
    // for a known output. The loop consumes `last` itself, and the next call gives the one after
    // it. The bound ends the search if the value does not turn up, and the comparisons in the
    // caller then fail.
    std::mt19937 reference(5489u);
    for (int searched = 0; searched < 64 * 1024 * 1024 && reference() != last; ++searched) {
    }
    std::vector<std::uint32_t> next(count);
    for (std::uint32_t& value : next)
        value = reference();
    return next;
}

std::vector<float> readBack(ID3DXEffect* fx, const char* name, UINT count) {
    // The filler is a value no test expects, so an element that GetFloatArray leaves unwritten
    // shows up as a mismatch.
    std::vector<float> values(count, -12345.0f);
    EXPECT_EQ(fx->GetFloatArray(name, values.data(), count), D3D_OK) << name;
    return values;
}

void expectMatrix(const std::vector<float>& values, const D3DXMATRIX& expected, const char* name) {
    // Elements run row by row: 12 is m[3][0], the _41 member. The tolerance grows with the
    // expected value, from 0.0001 at 0 to 0.0011 at 10.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(values[i], expected.m[i / 4][i % 4], 1e-4f * (1.0f + std::fabs(expected.m[i / 4][i % 4])))
            << name << " element " << i;
}

} // namespace

TEST_F(Occlusion, VectorsAreTheNextDrawsOfTheSharedGeneratorNormalisedIntoTheUpperHemisphere) {
    // This draw marks the position in the sequence, so nothing else may draw from the shared
    // generator between here and the end of init.
    const std::uint32_t last = VAREVOZAZ::randomUInt();
    AfterEffect pass;
    ASSERT_TRUE(pass.init(device));
    const std::vector<std::uint32_t> draws = outputsAfter(last, 3 * AfterEffect::vectorCount);
    for (int i = 0; i < AfterEffect::vectorCount; ++i) {
        // Three draws go to each vector in the order x, y, z, so vector 2 takes draws 6, 7 and 8.
        const float x = VAREVOZAZ::signedFromUInt(draws[3 * i]);
        const float y = VAREVOZAZ::signedFromUInt(draws[3 * i + 1]);
        // Only z is moved from the range -1 to 1 into 0 to 1: -1 becomes 0 and 0 becomes 0.5. This
        // puts the vector in the upper hemisphere before it is normalised.
        const float z = VAREVOZAZ::signedFromUInt(draws[3 * i + 2]) * 0.5f + 0.5f;
        const float length = std::sqrt(x * x + y * y + z * z);
        const D3DXVECTOR4& v = pass.randomVectors()[i];
        EXPECT_NEAR(v.x, x / length, 1e-6f) << i;
        EXPECT_NEAR(v.y, y / length, 1e-6f) << i;
        EXPECT_NEAR(v.z, z / length, 1e-6f) << i;
        EXPECT_EQ(v.w, 0.0f) << i;
        EXPECT_GE(v.z, 0.0f) << i;
        EXPECT_NEAR(v.x * v.x + v.y * v.y + v.z * v.z, 1.0f, 1e-6f) << i;
    }
}

TEST_F(Occlusion, WritesTheCameraTheFrameAndTheTableToTheEffect) {
    AfterEffect pass;
    ASSERT_TRUE(pass.init(device));
    D3DXVECTOR3 eye(3.0f, 4.0f, 10.0f), at(0.0f, 1.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
    // An eye away from the origin makes the view differ from its inverse, so a swap of the two
    // would be noticed. The traced scene ignores this view, which does no harm because the picture
    // is not looked at here.
    D3DXMatrixLookAtRH(&view, &eye, &at, &up);
    frame.beats = 123.25f;
    frame.tint = D3DXVECTOR4(0.1f, 0.2f, 0.3f, 0.0f);
    drawScene(1.0f);
    pass.render(&frame, view, projection, fieldOfView, aspect, zNear, zFar);
    device->EndScene();

    // The manager is asked by name for the effect the pass uses, so its parameters still hold what
    // the last render set.
    ID3DXEffect* fx =
        VAREVOZAZ::ShaderManager::instance()->getEffect(VAREVOZAZ::ShaderManager::instance()->load(L"ao_fx"));
    ASSERT_NE(fx, nullptr);
    D3DXMATRIX viewInverse, projectionInverse;
    D3DXMatrixInverse(&viewInverse, nullptr, &view);
    D3DXMatrixInverse(&projectionInverse, nullptr, &projection);
    expectMatrix(readBack(fx, "matView", 16), view, "matView");
    expectMatrix(readBack(fx, "matProj", 16), projection, "matProj");
    expectMatrix(readBack(fx, "matViewInv", 16), viewInverse, "matViewInv");
    expectMatrix(readBack(fx, "InvView", 16), viewInverse, "InvView");
    expectMatrix(readBack(fx, "InvProj", 16), projectionInverse, "InvProj");
    // D3DX multiplies row vectors, so the translation is in the fourth row, and _41 is the eye's x
    // of 3.
    EXPECT_FLOAT_EQ(viewInverse._41, 3.0f) << "the inverse view holds the eye";

    const std::vector<float> invFov = readBack(fx, "invFov", 4);
    const std::vector<float> projScale = readBack(fx, "InvProjScale", 4);
    // The near plane comes first in both vectors: 0.5 and 300 here, 2 and 1/300 in the
    // reciprocals, so each pair multiplies to 1.
    EXPECT_EQ(projScale, (std::vector<float>{zNear, zFar, 0.0f, 0.0f}));
    EXPECT_EQ(invFov, (std::vector<float>{1.0f / zNear, 1.0f / zFar, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(invFov[0] * projScale[0], 1.0f);
    EXPECT_FLOAT_EQ(invFov[1] * projScale[1], 1.0f);

    EXPECT_EQ(readBack(fx, "randomscale", 4), (std::vector<float>{8.0f, 4.5f, 0.0f, 0.0f}));
    EXPECT_EQ(readBack(fx, "time", 1), std::vector<float>{123.25f});
    EXPECT_EQ(readBack(fx, "controlVector", 4), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.0f}));
    const std::vector<float> table = readBack(fx, "randVectors", 4 * AfterEffect::vectorCount);
    // Four floats belong to each vector: index 6 is z of vector 1. The comparison is exact because
    // the table should arrive unchanged.
    for (int i = 0; i < 4 * AfterEffect::vectorCount; ++i)
        EXPECT_EQ(table[i], (&pass.randomVectors()[i / 4].x)[i % 4]) << i;
}

TEST_F(Occlusion, ASingularMatrixReachesTheEffectWithTheIdentityAsItsInverse) {
    AfterEffect pass;
    ASSERT_TRUE(pass.init(device));
    ID3DXEffect* fx =
        VAREVOZAZ::ShaderManager::instance()->getEffect(VAREVOZAZ::ShaderManager::instance()->load(L"ao_fx"));
    ASSERT_NE(fx, nullptr);
    D3DXVECTOR3 eye(3.0f, 4.0f, 10.0f), at(0.0f, 1.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
    D3DXMATRIX lookAt, flat, identity;
    D3DXMatrixLookAtRH(&lookAt, &eye, &at, &up);
    D3DXMatrixScaling(&flat, 1.0f, 0.0f, 1.0f); // flattens y: no inverse
    D3DXMatrixIdentity(&identity);
    D3DXMATRIX lookAtInverse, projectionInverse;
    D3DXMatrixInverse(&lookAtInverse, nullptr, &lookAt);
    D3DXMatrixInverse(&projectionInverse, nullptr, &projection);
    // A matrix that can be inverted keeps its true inverse even when the other is singular, so the
    // first two cases also show that the inverses are handled separately.
    const struct {
        const char* what;
        D3DXMATRIX view, projection, viewInverse, projectionInverse;
    } cases[] = {
        {"singular view", flat, projection, identity, projectionInverse},
        {"singular projection", lookAt, flat, lookAtInverse, identity},
        {"both singular", flat, flat, identity, identity},
    };
    for (const auto& c : cases) {
        // A frame with invertible matrices first, so that stale inverses would show.
        pass.render(&frame, lookAt, projection, fieldOfView, aspect, zNear, zFar);
        // Each render leaves a scene begun, and Direct3D refuses to begin another until that one
        // is ended.
        device->EndScene();
        pass.render(&frame, c.view, c.projection, fieldOfView, aspect, zNear, zFar);
        device->EndScene();
        SCOPED_TRACE(c.what);
        expectMatrix(readBack(fx, "matViewInv", 16), c.viewInverse, "matViewInv");
        expectMatrix(readBack(fx, "InvView", 16), c.viewInverse, "InvView");
        expectMatrix(readBack(fx, "InvProj", 16), c.projectionInverse, "InvProj");
    }
}

TEST_F(Occlusion, LeavesTheSkyAndOpenSurfacesAndDarkensCreasesAndContacts) {
    AfterEffect pass;
    ASSERT_TRUE(pass.init(device));
    const std::vector<std::uint8_t> rgba = shade(pass, 1.0f);
    // The rectangles and row numbers below are pixels of a 1280 by 720 picture, so any other size
    // stops the test before they are used as indices.
    ASSERT_EQ(width, 1280);
    ASSERT_EQ(height, 720);
    for (DWORD index : {1u, 2u}) {
        IDirect3DSurface9* bound = nullptr;
        device->GetRenderTarget(index, &bound);
        EXPECT_EQ(bound, nullptr) << "render target " << index << " is unset";
        // GetRenderTarget adds a reference to a surface it returns, which has to be given back.
        portRelease(bound);
    }

    for (int y = 0; y < 100; y += 7)
        for (int x = 0; x < width; x += 13) {
            // The samples stop at row 98, above the wall's end at row 106. The expected bytes are
            // 0.8 * 255 = 204 and 0.5 * 255 = 127.5, with one level allowed for rounding.
            const std::size_t at = (static_cast<std::size_t>(y) * 1280 + x) * 4;
            EXPECT_NEAR(rgba[at], 204, 1) << "the sky keeps its colour at " << x << ", " << y;
            EXPECT_NEAR(rgba[at + 3], 128, 1) << "and its alpha at " << x << ", " << y;
        }
    // Geometry: the floor meets the wall at row 505; the wall ends at row 106; the sphere (centre
    // 912, 447, radius 130 pixels) touches the floor at (912, 577); the panel covers x 292-510, y
    // 164-316. Objects 4 and 8 units in front of the wall cast no halo on it.
    for (const Area& open : {Area{"open wall", 700, 130, 1250, 290}, Area{"open floor", 100, 650, 600, 720},
                             Area{"wall beside the floating panel", 515, 170, 545, 310},
                             Area{"wall above the sphere", 860, 290, 960, 312}})
        EXPECT_GT(meanRed(rgba, open), 0.985f) << open.what;
    // The crease rectangle takes nine rows on each side of row 505, so wall and floor count
    // equally. The contact rectangle starts five rows below the point where the sphere touches the
    // floor.
    for (const Area& hidden : {Area{"crease of floor and wall", 100, 496, 600, 514},
                               Area{"floor at the sphere's contact", 885, 582, 940, 592}})
        EXPECT_LT(meanRed(rgba, hidden), 0.8f) << hidden.what;
    // The wall just above the crease is evenly shaded along a row: the grain of the turned kernels is
    // averaged away (white noise per pixel spreads these rows by 23 to 30 levels).
    for (int y : {485, 495}) {
        double sum = 0.0, squares = 0.0;
        for (int x = 100; x < 700; ++x) {
            const double red = rgba[(static_cast<std::size_t>(y) * 1280 + x) * 4];
            sum += red;
            squares += red * red;
        }
        // The spread is the root of the mean square less the squared mean. A row half at 190 and
        // half at 210 has mean 200 and spread 10, which passes.
        const double mean = sum / 600.0;
        EXPECT_LT(std::sqrt(squares / 600.0 - mean * mean), 18.0) << "row " << y;
    }
}

TEST_F(Occlusion, ShadesAlikeWhateverUnitTheDepthIsIn) {
    AfterEffect pass;
    ASSERT_TRUE(pass.init(device));
    const std::vector<std::uint8_t> inWorldUnits = shade(pass, 1.0f);
    // Depth is divided by 299.5 here, so a surface 10 units away is stored as about 0.033. Render
    // gets the same arguments both times, so only the stored depth differs.
    const std::vector<std::uint8_t> inDepthRanges = shade(pass, 1.0f / (zFar - zNear));
    ASSERT_EQ(inWorldUnits.size(), inDepthRanges.size());
    // Both are the shaded scene, not two blank pictures: the open wall keeps its colour and the crease
    // is darkened in each.
    for (const std::vector<std::uint8_t>* picture : {&inWorldUnits, &inDepthRanges}) {
        EXPECT_GT(meanRed(*picture, Area{"open wall", 700, 130, 1250, 290}), 0.985f);
        EXPECT_LT(meanRed(*picture, Area{"crease of floor and wall", 100, 496, 600, 514}), 0.8f);
    }
    // Bytes are counted, not pixels, and a difference of 2 is still accepted. The subtraction is
    // done in int, so it can go negative before abs. For 1280 by 720 there are 3,686,400 bytes,
    // and fewer than 3,686 may differ.
    std::size_t differing = 0;
    for (std::size_t i = 0; i < inWorldUnits.size(); ++i)
        differing += std::abs(inWorldUnits[i] - inDepthRanges[i]) > 2;
    EXPECT_LT(differing, inWorldUnits.size() / 1000);
}
