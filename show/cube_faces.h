#pragma once
// The six faces of an environment cube in Direct3D's face order (+x, −x, +y, −y, +z, −z): where each
// face's camera looks and which way is up, for a right-handed look-at from the cube's centre.

#include <d3d9.h>
#include <d3dx9math.h>

namespace VAREVOZAZ::EFFECT {

struct CubeFace {
    D3DCUBEMAP_FACES face;
    float at[3];
    float up[3];
};

inline constexpr CubeFace cubeFaces[6] = {
    {D3DCUBEMAP_FACE_POSITIVE_X, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
    {D3DCUBEMAP_FACE_NEGATIVE_X, {-1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
    {D3DCUBEMAP_FACE_POSITIVE_Y, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
    {D3DCUBEMAP_FACE_NEGATIVE_Y, {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},
    {D3DCUBEMAP_FACE_POSITIVE_Z, {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f}},
    {D3DCUBEMAP_FACE_NEGATIVE_Z, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}},
};

// The view of one face from a cube centred at centre: T(−centre) × the face's right-handed look-at.
inline D3DXMATRIX cubeFaceView(const CubeFace& face, const D3DXVECTOR3& centre) {
    const D3DXVECTOR3 origin(0.0f, 0.0f, 0.0f);
    const D3DXVECTOR3 at(face.at[0], face.at[1], face.at[2]);
    const D3DXVECTOR3 up(face.up[0], face.up[1], face.up[2]);
    D3DXMATRIX look, toCentre, view;
    D3DXMatrixLookAtRH(&look, &origin, &at, &up);
    D3DXMatrixTranslation(&toCentre, -centre.x, -centre.y, -centre.z);
    D3DXMatrixMultiply(&view, &toCentre, &look);
    return view;
}

// Renders the faces of an environment cube (faces: six level-0 surfaces in the table's order, null
// ones skipped) with the cube's own depth buffer, between the frame's scenes: the frame's scene is
// ended first, and its three targets (frameTargets) and depth-stencil surface are bound again and a
// scene begun afterwards. drawFace(view) draws into one cleared face.
template <class DrawFace>
void drawCubeFaces(IDirect3DDevice9* device, IDirect3DSurface9* const* faces, IDirect3DSurface9* cubeDepth,
                   const D3DXVECTOR3& centre, IDirect3DSurface9* const* frameTargets, DrawFace drawFace) {
    device->EndScene();
    IDirect3DSurface9* savedDepth = nullptr;
    device->GetDepthStencilSurface(&savedDepth);
    device->SetDepthStencilSurface(cubeDepth);
    device->SetRenderTarget(2, nullptr);
    device->SetRenderTarget(1, nullptr);
    for (int i = 0; i < 6; ++i) {
        if (faces[i] == nullptr)
            continue;
        device->SetRenderTarget(0, faces[i]);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        device->BeginScene();
        drawFace(cubeFaceView(cubeFaces[i], centre));
        device->EndScene();
    }
    for (DWORD i = 0; i < 3; ++i)
        device->SetRenderTarget(i, frameTargets[i]);
    device->SetDepthStencilSurface(savedDepth);
    if (savedDepth != nullptr)
        savedDepth->Release();
    device->BeginScene();
}

} // namespace VAREVOZAZ::EFFECT
