// The start-up's failure codes on a device that fails one chosen call: each code and text of the
// start-up's table, produced by failing the step that produces it, and the locks whose failure it
// passes over. Every case starts the program in a
// fresh process, since the start-up fills the singletons and the failing call is counted from its start.

#include "tests/assets/started_app.h"
#include "tests/support/captured_output.h"
#include "tests/support/fresh_process.h"

#include <d3d9_fault.h>

#include <ostream>
#include <string>

using d3d9port::FaultCall;

namespace {

struct StartupFailure {
    const char* step; // what fails, and why the count falls on it
    FaultCall kind;
    unsigned nth; // the call of that kind, counted from the start of init
    int code;
    const wchar_t* lastError;
};

// Counted from the start of init: the device makes its back buffer and depth surface through its own
// creation calls; Util then makes a quad (a vertex and an index buffer, each filled through a lock),
// two cube targets, two depth surfaces and two 2D targets, and the loading screen its own buffers. 2D
// textures then go grey noise, colour noise, the scene target, two half targets, glow, normal, depth,
// and the two radial targets, each target followed by its surface; the bloom's eleven targets come
// next, and then the parts, of which the first four each take the shadow map's surface.
const StartupFailure failures[] = {
    {"the desktop mode", FaultCall::getAdapterDisplayMode, 1, 1, L"GetAdapterDisplayMode"},
    {"the device type", FaultCall::checkDeviceType, 1, 1, L"Device type"},
    {"the device", FaultCall::createDevice, 1, 1, L"CreateDevice"},
    {"the device's back buffer", FaultCall::createRenderTarget, 1, 1, L"CreateDevice"},
    {"the device's depth surface", FaultCall::createDepthStencilSurface, 1, 1, L"CreateDevice"},
    {"Util's quad", FaultCall::createVertexBuffer, 1, 6, L"Util"},
    {"Util's quad indices", FaultCall::createIndexBuffer, 1, 6, L"Util"},
    {"Util's cube target", FaultCall::createCubeTexture, 2, 6, L"Util"},
    {"Util's first depth surface", FaultCall::createDepthStencilSurface, 2, 6, L"Util"},
    {"Util's shadow map", FaultCall::createTexture, 2, 6, L"Util"},
    {"Util's quad lock (passed over: the start-up goes on)", FaultCall::lockVertexBuffer, 1, 0, L""},
    {"the ring's vertex lock (passed over: the start-up goes on)", FaultCall::lockVertexBuffer, 2, 0, L""},
    {"the ring's index lock (passed over: the start-up goes on)", FaultCall::lockIndexBuffer, 2, 0, L""},
    {"the ring's vertices", FaultCall::createVertexBuffer, 2, 6, L"Error creating vertex buffer"},
    {"the ring's indices", FaultCall::createIndexBuffer, 2, 6, L"Error creating index buffer"},
    {"the back buffer", FaultCall::getRenderTarget, 1, 6, L"GetRenderTarget"},
    {"the capabilities", FaultCall::getDeviceCaps, 1, 6, L"GetDeviceCaps"},
    {"the grey noise", FaultCall::createTexture, 3, 6, L"Failed to create texture"},
    {"the colour noise", FaultCall::createTexture, 4, 6, L"Failed to create texture"},
    {"the noise volume", FaultCall::createVolumeTexture, 1, 6, L"Failed to create texture"},
    {"the grey noise's lock", FaultCall::lockTexture, 1, 6, L"Failed to create texture"},
    {"the colour noise's lock", FaultCall::lockTexture, 2, 6, L"Failed to create texture"},
    {"the noise volume's lock", FaultCall::lockTexture, 3, 6, L"Failed to create texture"},
    {"the scene target", FaultCall::createTexture, 5, 3, L"Failed to create render target texture."},
    {"the scene target's surface", FaultCall::getSurfaceLevel, 1, 3, L"GetSurfaceLevel."},
    {"the second half target", FaultCall::createTexture, 7, 3, L"Failed to create render target texture."},
    {"the depth target's surface", FaultCall::getSurfaceLevel, 6, 3, L"GetSurfaceLevel."},
    {"the picture depth surface", FaultCall::createDepthStencilSurface, 4, 1,
     L"error creating depth stencil surface"},
    {"the first radial target", FaultCall::createTexture, 11, 1, L""},
    {"the second radial target's surface", FaultCall::getSurfaceLevel, 8, 1, L""},
    {"Part50's shadow surface", FaultCall::getSurfaceLevel, 20, 6, L""},
    {"Part51's shadow surface", FaultCall::getSurfaceLevel, 21, 6, L""},
    {"Part52's shadow surface", FaultCall::getSurfaceLevel, 22, 6, L""},
    {"Part53's shadow surface", FaultCall::getSurfaceLevel, 23, 6, L""},
};

void PrintTo(const StartupFailure& failure, std::ostream* out) {
    *out << failure.step;
}

std::string narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

class StartupOnAFailingDevice : public InAFreshProcess,
                                public ::testing::WithParamInterface<StartupFailure> {};

} // namespace

TEST_P(StartupOnAFailingDevice, EndsWithTheStepsCodeAndText) {
    const StartupFailure failure = GetParam();
    inFreshProcess([&] {
        StartedApp started([&] { d3d9port::failCalls(failure.kind, failure.nth); });
        EXPECT_EQ(started.initCode, failure.code) << failure.step;
        EXPECT_EQ(narrow(started.app->lastErrorText()), narrow(failure.lastError)) << failure.step;
    });
}

INSTANTIATE_TEST_SUITE_P(EachStep, StartupOnAFailingDevice, ::testing::ValuesIn(failures),
                         [](const ::testing::TestParamInfo<StartupFailure>& info) {
                             std::string name = std::string(d3d9port::faultCallName(info.param.kind)) +
                                                std::to_string(info.param.nth);
                             return name;
                         });
