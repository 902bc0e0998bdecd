#pragma once
// A small device on a hidden window of SDL's off-screen display, published as the application's
// device so that the loader creates its buffers on it.

#include <d3d9.h>

struct OffscreenDevice {
    OffscreenDevice() = default;
    OffscreenDevice(const OffscreenDevice&) = delete;
    OffscreenDevice& operator=(const OffscreenDevice&) = delete;
    ~OffscreenDevice();
    bool create();

    IDirect3D9* direct3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    HWND window = nullptr;
};
