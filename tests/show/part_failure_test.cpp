// The parts and the instance grid on a device that fails chosen calls. Each case runs in a fresh
// process (the parts read the singletons the start-up fills) over the program's own archive: the
// start-up succeeds first, then a part of each kind is made and initialised under the fault.

#include "../assets/started_app.h"
#include "show/new_cube_system.h"
#include "show/part50.h"
#include "show/part51.h"
#include "show/part52.h"
#include "show/part53.h"
#include "show/part54.h"
#include "show/part55.h"
#include "tests/support/captured_output.h"
#include "tests/support/fresh_process.h"

#include <d3d9_fault.h>
#include <d3d9_readback.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace VAREVOZAZ::EFFECT;
using d3d9port::FaultCall;

namespace {

constexpr int widthPixels = 1280;
constexpr int heightPixels = 1024;
constexpr float displayAspect = 16.0f / 9.0f;
constexpr float tempo = 128.0f;

struct PartCase {
    const char* name;
    std::function<Effect*()> make;
    HRESULT withoutSurfaces; // init's result when no surface of a texture can be had
};

// Local beats rendered after an init whose buffers failed.
constexpr float renderedBeats[] = {4.0f, 40.0f};

void PrintTo(const PartCase& part, std::ostream* out) {
    *out << part.name;
}

template <class Part>
std::function<Effect*()> maker() {
    return [] { return new Part; };
}

// The four parts that take the shadow map's surface fail without it; Part54 (which takes only the
// environment cube's faces) and Part55 always end init with 0.
const PartCase parts[] = {
    {"Part50", maker<Part50>(), E_FAIL}, {"Part51", maker<Part51>(), E_FAIL},
    {"Part52", maker<Part52>(), E_FAIL}, {"Part53", maker<Part53>(), E_FAIL},
    {"Part54", maker<Part54>(), 0},      {"Part55", maker<Part55>(), 0},
};

int initPart(Effect& part, DemoApp& app) {
    return part.init(widthPixels, heightPixels, displayAspect, app.direct3dDevice(), tempo);
}

// One frame of a part as the frame director runs it, up to the end of the part's scene; its colour
// target read back.
std::vector<std::uint8_t> renderPart(Effect& part, DemoApp& app, IDirect3DSurface9* depth, float e) {
    IDirect3DDevice9* device = app.direct3dDevice();
    FrameContext context = app.currentFrame();
    context.beats = e;
    context.seconds = e * 60.0f / tempo;
    context.deltaSeconds = 1.0f / 60.0f;
    device->SetRenderTarget(0, context.targets[0]);
    part.update(context);
    device->SetDepthStencilSurface(depth);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    device->BeginScene();
    part.render(context);
    device->EndScene();
    std::vector<std::uint8_t> rgba;
    d3d9port::readSurfaceRgba8(context.targets[1], rgba);
    return rgba;
}

std::size_t litPixels(const std::vector<std::uint8_t>& rgba) {
    std::size_t lit = 0;
    for (std::size_t k = 0; k + 3 < rgba.size(); k += 4)
        lit += rgba[k] + rgba[k + 1] + rgba[k + 2] > 24 ? 1 : 0;
    return lit;
}

IDirect3DSurface9* pictureDepth(DemoApp& app) {
    D3DSURFACE_DESC description{};
    app.currentFrame().targets[1]->GetDesc(&description);
    IDirect3DSurface9* depth = nullptr;
    app.direct3dDevice()->CreateDepthStencilSurface(description.Width, description.Height, D3DFMT_D24S8,
                                                    D3DMULTISAMPLE_NONE, 0, TRUE, &depth, nullptr);
    return depth;
}

class PartOnAFailingDevice : public InAFreshProcess, public ::testing::WithParamInterface<PartCase> {};

} // namespace

TEST_P(PartOnAFailingDevice, InitReportsAMissingSurfaceAsItsPartSays) {
    const PartCase& c = GetParam();
    inFreshProcess([&] {
        StartedApp started;
        ASSERT_EQ(started.initCode, 0) << "every part's init succeeds on the device that fails nothing";
        d3d9port::FaultScope faults;
        d3d9port::failEveryCall(FaultCall::getSurfaceLevel);
        d3d9port::failEveryCall(FaultCall::getCubeMapSurface);
        std::unique_ptr<Effect> part(c.make());
        EXPECT_EQ(initPart(*part, *started.app), c.withoutSurfaces);
    });
}

// Scenes without geometry, particle systems without buffers, no instance grid (every buffer or
// declaration creation failing, or else every vertex buffer lock, or every index buffer lock, the
// vertex buffers then filled first): init goes on, and the frames that follow
// skip what is missing (a crash of the fresh process fails the test).
TEST_P(PartOnAFailingDevice, FramesAfterEveryBufferFailedAreSafe) {
    const PartCase& c = GetParam();
    inFreshProcess([&] {
        StartedApp started;
        ASSERT_EQ(started.initCode, 0);
        IDirect3DSurface9* depth = pictureDepth(*started.app);
        const std::vector<FaultCall> faultSets[] = {
            {FaultCall::createVertexBuffer, FaultCall::createIndexBuffer, FaultCall::createVertexDeclaration},
            {FaultCall::lockVertexBuffer},
            {FaultCall::lockIndexBuffer},
        };
        for (const std::vector<FaultCall>& failing : faultSets) {
            SCOPED_TRACE(d3d9port::faultCallName(failing.front()));
            std::unique_ptr<Effect> part(c.make());
            {
                d3d9port::FaultScope faults;
                for (FaultCall kind : failing)
                    d3d9port::failEveryCall(kind);
                EXPECT_EQ(initPart(*part, *started.app), 0);
            }
            part->addSpan(0.0f, 1000.0f);
            for (float e : renderedBeats)
                renderPart(*part, *started.app, depth, e);
        }
        depth->Release();
    });
}

INSTANTIATE_TEST_SUITE_P(EachPart, PartOnAFailingDevice, ::testing::ValuesIn(parts),
                         [](const ::testing::TestParamInfo<PartCase>& info) { return info.param.name; });

// The closing part when only its instance buffer cannot be made: the message on standard output,
// init ends with 0, and the frames still show the main scene without the grid.
TEST_F(InAFreshProcess, Part50WithoutItsInstanceBufferSaysSoAndDrawsTheRest) {
    inFreshProcess([] {
        StartedApp started;
        ASSERT_EQ(started.initCode, 0);
        // The instance buffer is the last vertex buffer the part's init makes: count them in a first
        // init, then fail that one in a second.
        const unsigned long before = d3d9port::callCount(FaultCall::createVertexBuffer);
        auto probe = std::make_unique<Part50>();
        ASSERT_EQ(initPart(*probe, *started.app), 0);
        const auto buffers =
            static_cast<unsigned>(d3d9port::callCount(FaultCall::createVertexBuffer) - before);
        IDirect3DSurface9* depth = pictureDepth(*started.app);
        probe->addSpan(0.0f, 1000.0f);
        renderPart(*probe, *started.app, depth, 4.0f);
        EXPECT_GT(probe->lightCameraValues().depthRange, 0.0f) << "the whole part's shadow pass sets it";
        probe.reset();

        auto part = std::make_unique<Part50>();
        int result = -1;
        d3d9port::FaultScope faults;
        d3d9port::failCalls(FaultCall::createVertexBuffer, buffers);
        EXPECT_EQ(capturedStandardOutput([&] { result = initPart(*part, *started.app); }),
                  "NewCubeSystem::init: Error creating vertexbuffer.\n");
        EXPECT_EQ(result, 0);
        EXPECT_EQ(part->cubeSystem().instanceBuffer(), nullptr);
        part->addSpan(0.0f, 1000.0f);
        const std::size_t picture = std::size_t(widthPixels) * 720u;
        for (float e : {4.0f, 20.0f, 40.0f, 60.0f})
            EXPECT_GT(litPixels(renderPart(*part, *started.app, depth, e)), picture / 50) << e;
        // Init stopped before it took the shadow map, so no shadow pass ran to set the light camera.
        EXPECT_EQ(part->lightCameraValues().depthRange, 0.0f);
        part.reset();
        depth->Release();
    });
}
