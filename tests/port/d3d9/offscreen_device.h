#pragma once
// For tests of the device and of the ports built on it: a device on a hidden window under SDL's
// offscreen video driver (EGL over Mesa's llvmpipe when there is no GPU), and tiny GLSL programs.
//
//   d3d9test::OffscreenDevice offscreen;
//   ASSERT_TRUE(offscreen.create(64, 64));
//   IDirect3DDevice9* device = offscreen.device;
//
// Everything is released when the object goes out of scope.

#include <d3d9.h>
#include <d3d9_readback.h>
#include <port_com.h>

#include <cstdint>
#include <string>
#include <vector>

namespace d3d9test {

// Selects the offscreen video driver for this process; call before anything starts SDL video.
void useOffscreenVideo();

// A hidden top-level window of the given client size, made through CreateWindowExW.
HWND createWindow(int width, int height);

struct OffscreenDevice {
    IDirect3D9* direct3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    HWND window = nullptr;
    D3DPRESENT_PARAMETERS parameters{};

    OffscreenDevice() = default;
    OffscreenDevice(const OffscreenDevice&) = delete;
    OffscreenDevice& operator=(const OffscreenDevice&) = delete;
    ~OffscreenDevice();

    // A windowed device with an X8R8G8B8 back buffer and (optionally) an automatic D24S8 buffer.
    bool create(UINT width, UINT height, bool autoDepthStencil = true);
    // Releases the device and reports the count its Release returned (0 when nothing else holds it).
    ULONG releaseDevice();
};

// A linked GL program from GLSL 4.50 sources; 0 and the log on failure.
unsigned linkProgram(const char* vertexSource, const char* fragmentSource, std::string* log = nullptr);

// One pixel of RGBA8 rows (as readSurfaceRgba8 gives them), as 0xRRGGBBAA.
std::uint32_t pixel(const std::vector<std::uint8_t>& rgba, UINT width, UINT x, UINT y);

// The surface read back as RGBA8; empty on failure.
std::vector<std::uint8_t> readRgba(IDirect3DSurface9* surface);

} // namespace d3d9test
