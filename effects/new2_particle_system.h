#pragma once
// A cloud of camera-facing quads drawn with one instanced call. The CPU never moves a particle: each
// holds eight fixed random numbers, and the effect places and animates every quad from them, its
// corner number, the show time and the tuning vectors below.

#include "platform/frame_context.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <cstdint>

namespace VAREVOZAZ {

class New2ParticleSystem {
public:
    static constexpr int typeCount = 4;           // one effect file per look
    static constexpr UINT instanceStride = 32;    // eight random floats per particle
    static constexpr UINT cornerStride = 4;       // one float per quad corner
    static constexpr UINT indicesPerParticle = 6; // two triangles

    New2ParticleSystem() = default;
    ~New2ParticleSystem();
    New2ParticleSystem(const New2ParticleSystem&) = delete;
    New2ParticleSystem& operator=(const New2ParticleSystem&) = delete;

    // Loads the effect of type 0 … 3 and builds the buffers; 1 on success, 0 on failure.
    int init(IDirect3DDevice9* device, std::uint32_t count, int type);
    int setSpeed(float x, float y, float z, float w);
    int setSystemSize(float x, float y, float z, float w);
    int setSize(float value);
    int setColour(float r, float g, float b, float a);
    int setTexture(IDirect3DBaseTexture9* value); // null returns to the frame's texture 2
    // Draws every particle in one call per pass of the effect's "Test" technique.
    int render(const FrameContext* ctx, const D3DXMATRIX* projection, const D3DXMATRIX* view,
               const D3DXMATRIX* world, const D3DXVECTOR4* cameraPosition, D3DXVECTOR4 controlVector);

    std::uint32_t particleCount() const { return count; }
    int effectId() const { return effect; }
    int particleType() const { return type; }
    IDirect3DBaseTexture9* spriteTexture() const { return texture; }
    IDirect3DVertexBuffer9* instanceBuffer() const { return instances; }
    IDirect3DVertexBuffer9* cornerBuffer() const { return corners; }
    IDirect3DIndexBuffer9* indexBuffer() const { return indices; }

private:
    bool createInstances();
    bool createCorners();
    bool createIndices();
    void setParameters(ID3DXEffect* fx, const FrameContext* ctx, const D3DXMATRIX* projection,
                       const D3DXMATRIX* view, const D3DXMATRIX* world, const D3DXVECTOR4* cameraPosition,
                       const D3DXVECTOR4& controlVector);
    void drawInstances();

    IDirect3DDevice9* device = nullptr; // not owned
    IDirect3DVertexDeclaration9* declaration = nullptr;
    IDirect3DIndexBuffer9* indices = nullptr;    // 16-bit, six per particle
    IDirect3DVertexBuffer9* instances = nullptr; // the random floats, one record per particle
    IDirect3DVertexBuffer9* corners = nullptr;   // the corner numbers of one quad
    std::uint32_t count = 0;
    std::int32_t effect = -1; // ShaderManager id of the type's effect
    D3DXVECTOR4 speed{1.0f, 1.0f, 1.0f, 0.0f};
    D3DXVECTOR4 systemSize{1.0f, 1.0f, 1.0f, 0.0f};
    float size = 1.0f;
    D3DXVECTOR4 colour{1.0f, 1.0f, 1.0f, 1.0f};
    std::int32_t type = -1;
    IDirect3DBaseTexture9* texture = nullptr; // not owned; null means frame texture 2
};

} // namespace VAREVOZAZ
