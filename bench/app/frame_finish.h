#pragma once
// Reads the back buffer's first pixel back so that a frame's GPU work is inside a measurement.

#include <d3d9.h>

#include <cstdlib>

inline void finishFrame(IDirect3DDevice9* device) {
    IDirect3DSurface9* back = nullptr;
    device->GetRenderTarget(0, &back);
    D3DLOCKED_RECT locked{};
    const RECT onePixel{0, 0, 1, 1};
    if (FAILED(back->LockRect(&locked, &onePixel, D3DLOCK_READONLY)))
        std::abort();
    back->UnlockRect();
    back->Release();
}
