#pragma once
// The screen-space ambient occlusion that closes every part's frame: one full-screen pass of "ao_fx"
// that reads the part's colour, normal and depth targets and writes the shaded picture into frame
// target 0.

#include "platform/frame_context.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <array>
#include <cstdint>

namespace VAREVOZAZ {

class AfterEffect {
public:
    static constexpr int vectorCount = 16;

    AfterEffect() = default;
    virtual ~AfterEffect() = default; // the effect and the textures belong to the managers
    AfterEffect(const AfterEffect&) = delete;
    AfterEffect& operator=(const AfterEffect&) = delete;

    // Draws the hemisphere vectors, loads the effect and the noise textures; false when the effect
    // cannot be loaded.
    bool init(IDirect3DDevice9* device);
    // Leaves a scene begun on target 0 for the frame director to end. xfov and aspect are not used.
    void render(const FrameContext* ctx, D3DXMATRIX view, D3DXMATRIX projection, float xfov, float aspect,
                float znear, float zfar);

    const D3DXVECTOR4* randomVectors() const { return vectors.data(); }

private:
    void setParameters(ID3DXEffect* fx, const FrameContext& ctx, const D3DXMATRIX& view,
                       const D3DXMATRIX& projection, float znear, float zfar);

    IDirect3DDevice9* device = nullptr;             // not owned
    std::int32_t effect = -1;                       // "ao_fx" in the shader manager
    IDirect3DBaseTexture9* randomVolume = nullptr;  // "random3dtexture.3.dds"; null when missing
    IDirect3DTexture9* randomColour = nullptr;      // the application's colour noise, not owned
    std::array<D3DXVECTOR4, vectorCount> vectors{}; // unit vectors with z >= 0, w = 0: "randVectors"
};

} // namespace VAREVOZAZ
