#pragma once
// Gives the states written in passes and sampler blocks their Direct3D meaning. Names and values are
// compared without regard to case; values are the effect names (One, InvSrcAlpha, CCW, LessEqual,
// Clamp, RED | GREEN, …), their D3D names (D3DBLEND_ONE, …), true/false or numbers.
//
// Render states: ZEnable, ZWriteEnable, ZFunc, CullMode, FillMode, ShadeMode, AlphaBlendEnable,
// SrcBlend, DestBlend, BlendOp, SeparateAlphaBlendEnable, SrcBlendAlpha, DestBlendAlpha, BlendOpAlpha,
// BlendFactor, AlphaTestEnable, AlphaRef, AlphaFunc, ColorWriteEnable (also [1..3] and 1..3),
// StencilEnable, StencilFail, StencilZFail, StencilPass, StencilFunc, StencilRef, StencilMask,
// StencilWriteMask, TwoSidedStencilMode, CCW_StencilFail, CCW_StencilZFail, CCW_StencilPass,
// CCW_StencilFunc, ScissorTestEnable, DepthBias, SlopeScaleDepthBias, MultiSampleAntialias,
// SRGBWriteEnable, DitherEnable, Lighting, FogEnable.
// Sampler states: Filter (the MIN_MAG_MIP_* names and ANISOTROPIC), MinFilter, MagFilter, MipFilter,
// AddressU, AddressV, AddressW, MaxAnisotropy, MipLODBias, MaxMipLevel, BorderColor, SRGBTexture;
// MinLOD, MaxLOD and ComparisonFunc are accepted and have no effect.

#include "effect_description.h"

#include <d3d9types.h>
#include <string>
#include <vector>

namespace d3dx9port {

struct RenderStateValue {
    D3DRENDERSTATETYPE state;
    DWORD value;
};

struct SamplerStateValue {
    D3DSAMPLERSTATETYPE state;
    DWORD value;
};

// Appends the device states the assignment means; false with a message for an unknown state or value.
bool resolveRenderState(const StateAssignment& assignment, std::vector<RenderStateValue>& out,
                        std::string& error);
bool resolveSamplerState(const StateAssignment& assignment, std::vector<SamplerStateValue>& out,
                         std::string& error);

} // namespace d3dx9port
