// Faults on demand (d3d9_fault.h). Off, a call costs one counter increment and one comparison.

#include "fault_injection.h"

#include <array>
#include <cstddef>

namespace d3d9port {

namespace {

struct FaultKind {
    const char* name;
    HRESULT failure; // what a failed call of the kind returns
};

constexpr std::array<FaultKind, faultCallKinds> faultKinds = {{
    {"createVertexBuffer", D3DERR_OUTOFVIDEOMEMORY},
    {"createIndexBuffer", D3DERR_OUTOFVIDEOMEMORY},
    {"createTexture", D3DERR_OUTOFVIDEOMEMORY},
    {"createCubeTexture", D3DERR_OUTOFVIDEOMEMORY},
    {"createVolumeTexture", D3DERR_OUTOFVIDEOMEMORY},
    {"createRenderTarget", D3DERR_OUTOFVIDEOMEMORY},
    {"createDepthStencilSurface", D3DERR_OUTOFVIDEOMEMORY},
    {"createVertexDeclaration", D3DERR_INVALIDCALL},
    {"lockVertexBuffer", D3DERR_INVALIDCALL},
    {"lockIndexBuffer", D3DERR_INVALIDCALL},
    {"lockTexture", D3DERR_INVALIDCALL},
    {"getSurfaceLevel", D3DERR_INVALIDCALL},
    {"getCubeMapSurface", D3DERR_INVALIDCALL},
    {"getBackBuffer", D3DERR_INVALIDCALL},
    {"getRenderTarget", D3DERR_NOTFOUND},
    {"getDepthStencilSurface", D3DERR_NOTFOUND},
    {"getDeviceCaps", D3DERR_INVALIDCALL},
    {"getAdapterDisplayMode", D3DERR_INVALIDCALL},
    {"checkDeviceType", D3DERR_NOTAVAILABLE},
    {"createDevice", D3DERR_NOTAVAILABLE},
}};
static_assert(faultKinds.size() == std::size_t(FaultCall::createDevice) + 1);

// The calls of one kind and the fault armed on them. The device is used from one thread.
struct FaultState {
    unsigned long calls = 0;     // made since the process started
    unsigned long firstFail = 0; // call number of the first to fail; 0 = nothing armed
    unsigned long lastFail = 0;  // call number of the last to fail; 0 = no end
};

std::array<FaultState, faultCallKinds> states{};

} // namespace

const char* faultCallName(FaultCall kind) {
    return faultKinds[std::size_t(kind)].name;
}

void failCalls(FaultCall kind, unsigned first, unsigned count) {
    FaultState& state = states[std::size_t(kind)];
    if (first == 0) {
        state.firstFail = 0;
        return;
    }
    state.firstFail = state.calls + first;
    state.lastFail = count == everyCall ? 0 : state.firstFail + count - 1;
}

void clearFaults() {
    for (FaultState& state : states)
        state.firstFail = 0;
}

unsigned long callCount(FaultCall kind) {
    return states[std::size_t(kind)].calls;
}

HRESULT injectedFailure(FaultCall kind) {
    FaultState& state = states[std::size_t(kind)];
    const unsigned long call = ++state.calls;
    if (state.firstFail == 0 || call < state.firstFail || (state.lastFail != 0 && call > state.lastFail))
        return D3D_OK;
    return faultKinds[std::size_t(kind)].failure;
}

} // namespace d3d9port
