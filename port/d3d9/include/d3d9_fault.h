#pragma once
// Port extension (not part of Direct3D), for tests only: makes the port's Direct3D object and devices
// fail chosen calls on demand, so that the program's failure paths run on the real device. The
// program's own code never includes this header.
//
// A call made to fail creates, locks or hands out nothing: it nulls its out-pointer (and a lock's
// pointer and pitches) and returns the failure result its kind lists below. Faults are process-wide,
// for every device, and count the calls of one kind from the moment they are armed.

namespace d3d9port {

// The kinds of call that can be made to fail, with the result a failed call returns.
enum class FaultCall {
    createVertexBuffer,        // D3DERR_OUTOFVIDEOMEMORY
    createIndexBuffer,         // D3DERR_OUTOFVIDEOMEMORY
    createTexture,             // 2D textures, also through D3DX: D3DERR_OUTOFVIDEOMEMORY
    createCubeTexture,         // D3DERR_OUTOFVIDEOMEMORY
    createVolumeTexture,       // D3DERR_OUTOFVIDEOMEMORY
    createRenderTarget,        // D3DERR_OUTOFVIDEOMEMORY
    createDepthStencilSurface, // D3DERR_OUTOFVIDEOMEMORY
    createVertexDeclaration,   // D3DERR_INVALIDCALL
    lockVertexBuffer,          // D3DERR_INVALIDCALL
    lockIndexBuffer,           // D3DERR_INVALIDCALL
    lockTexture,               // LockRect and LockBox of 2D, cube and volume textures: D3DERR_INVALIDCALL
    getSurfaceLevel,           // of a 2D texture: D3DERR_INVALIDCALL
    getCubeMapSurface,         // D3DERR_INVALIDCALL
    getBackBuffer,             // D3DERR_INVALIDCALL
    getRenderTarget,           // D3DERR_NOTFOUND
    getDepthStencilSurface,    // D3DERR_NOTFOUND
    getDeviceCaps,             // of a device: D3DERR_INVALIDCALL
    getAdapterDisplayMode,     // of the Direct3D object: D3DERR_INVALIDCALL
    checkDeviceType,           // of the Direct3D object: D3DERR_NOTAVAILABLE
    createDevice,              // of the Direct3D object: D3DERR_NOTAVAILABLE
};
constexpr unsigned faultCallKinds = 20;

// The kind's name as written above, for test messages.
const char* faultCallName(FaultCall kind);

// With count everyCall, a fault fails every call of its kind from its first on.
constexpr unsigned everyCall = 0;

// Counting from now, the first-th call of the kind (1 = the next one) and the count − 1 calls after it
// fail; the calls before it succeed. Replaces what was armed for the kind before.
void failCalls(FaultCall kind, unsigned first, unsigned count = 1);
inline void failEveryCall(FaultCall kind) {
    failCalls(kind, 1, everyCall);
}
// Disarms every kind.
void clearFaults();
// Calls of the kind made since the process started, failed ones included.
unsigned long callCount(FaultCall kind);

// Disarms every kind when it is made and again when it goes, so that no fault outlives a test.
struct FaultScope {
    FaultScope() { clearFaults(); }
    ~FaultScope() { clearFaults(); }
    FaultScope(const FaultScope&) = delete;
    FaultScope& operator=(const FaultScope&) = delete;
};

} // namespace d3d9port
