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

// A pass drawn aside into one target with a depth-stencil surface of its own (a shadow map): begin
// ends the frame's scene, keeps its targets, binds and clears the target (colour 0, depth 1) and begins
// a scene there; end ends that scene and puts the frame's targets back, leaving no scene begun.
struct AsidePass {
    SavedTargets saved;

    void begin(IDirect3DDevice9* device, IDirect3DSurface9* target, IDirect3DSurface9* depth) {
        device->EndScene();
        saved.save(device);
        device->SetDepthStencilSurface(depth);
        device->SetRenderTarget(0, target);
        device->SetRenderTarget(1, nullptr);
        device->SetRenderTarget(2, nullptr);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        device->BeginScene();
    }
    void end(IDirect3DDevice9* device) {
        device->EndScene();
        saved.restore(device);
    }
};

} // namespace VAREVOZAZ::EFFECT
