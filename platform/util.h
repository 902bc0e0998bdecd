#pragma once
// Direct3D objects several parts of the show share: the device, a full-screen quad, shadow and cube
// targets, and a fixed table of random values. Made once, right after the device.

#include <d3d9.h>

#include <cstdint>

namespace VAREVOZAZ {

class Util {
public:
    static Util* instance();
    virtual ~Util() { device_ = nullptr; }

    // E_FAIL at the first buffer, effect or target that cannot be made; earlier steps are not undone.
    HRESULT init(IDirect3DDevice9* device);

    IDirect3DDevice9* device() const { return device_; }
    IDirect3DIndexBuffer9* quadIndexBuffer() const { return quadIndices; }
    IDirect3DVertexBuffer9* quadVertexBuffer() const { return quadVertices; }
    IDirect3DVertexDeclaration9* quadDeclaration() const { return quadVertexDeclaration; }
    IDirect3DCubeTexture9* cubeColourTarget() const { return cubeColour; }
    IDirect3DSurface9* depthSurface512() const { return depth512; }
    IDirect3DSurface9* depthSurface1024() const { return depth1024; }
    IDirect3DTexture9* colourTarget1024() const { return colour1024; }
    IDirect3DTexture9* shadowTarget1024() const { return shadow1024; }
    const float* randomTable(int& count) const;

private:
    Util() = default;
    bool createQuad();

    std::int32_t randomTableCount = 0;
    const float* randomValues = nullptr;      // fixed values in (0, 1)
    IDirect3DDevice9* device_ = nullptr;      // not reference-counted here
    IDirect3DIndexBuffer9* quadIndices = nullptr;          // 0, 1, 2, 3 as 16-bit indices
    IDirect3DVertexBuffer9* quadVertices = nullptr;        // four clip-space corners with coordinates
    IDirect3DVertexDeclaration9* quadVertexDeclaration = nullptr; // float4 position, float4 texcoord 0
    std::int32_t clearEffect = -1;             // "clear_fx": loaded, read by no later step
    IDirect3DCubeTexture9* cubeColour = nullptr; // 512, X8R8G8B8: environment cubes
    IDirect3DCubeTexture9* cubeDepth = nullptr;  // 512, R32F: read by no later step
    IDirect3DSurface9* depth512 = nullptr;       // D24S8 for the cube faces
    IDirect3DSurface9* depth1024 = nullptr;      // D24S8 for the 1024 targets
    IDirect3DTexture9* colour1024 = nullptr;     // A8B8G8R8 reflections
    IDirect3DTexture9* shadow1024 = nullptr;     // R32F: the parts' shadow map
};

} // namespace VAREVOZAZ
