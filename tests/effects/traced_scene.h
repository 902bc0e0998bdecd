#pragma once
// The fixture scene of the occlusion tests: a floor, a wall, a sphere on the floor and a floating
// panel, traced per pixel into a part's three targets (colour, normal, linear depth) for a camera at
// the origin looking down -z.

#include <d3d9.h>
#include <d3dx9.h>

class TracedScene {
public:
    TracedScene() = default;
    ~TracedScene();
    TracedScene(const TracedScene&) = delete;
    TracedScene& operator=(const TracedScene&) = delete;

    // Compiles the scene's effect; false (with the compiler's messages on standard error) on failure.
    bool create(IDirect3DDevice9* device);
    // Draws into targets 0 to 2 of the array as render targets 0 to 2, with the depth times depthScale.
    void draw(IDirect3DSurface9* const* targets, const D3DXMATRIX& projection, float depthScale);

private:
    IDirect3DDevice9* device = nullptr; // not owned
    ID3DXEffect* effect = nullptr;
};
