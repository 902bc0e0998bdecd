#pragma once
// Render targets 0 to 2 and the depth-stencil surface, held while a pass draws into other targets
// (a shadow map, a cube face); restore puts them back and drops the references taken.

#include <d3d9.h>
#include <port_com.h>

namespace VAREVOZAZ::EFFECT {

struct SavedTargets {
    IDirect3DSurface9* colour[3] = {};
    IDirect3DSurface9* depth = nullptr;

    void save(IDirect3DDevice9* device) {
        for (DWORD i = 0; i < 3; ++i)
            device->GetRenderTarget(i, &colour[i]);
        device->GetDepthStencilSurface(&depth);
    }
    void restore(IDirect3DDevice9* device) {
        device->SetDepthStencilSurface(depth);
        for (DWORD i = 0; i < 3; ++i)
            device->SetRenderTarget(i, colour[i]);
        for (IDirect3DSurface9*& surface : colour)
            portRelease(surface);
        portRelease(depth);
    }
};

} // namespace VAREVOZAZ::EFFECT
