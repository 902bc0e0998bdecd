#pragma once
// The render states: Direct3D's defaults, which dirty group each belongs to, and the mapping of
// their values to GL.

#include <d3d9types.h>

#include <epoxy/gl.h>

#include <array>
#include <bit>

namespace d3d9port {

// Groups of GL state the draw flush sets again when one of their inputs changed.
enum DirtyGroup : unsigned {
    dirtyFramebuffer = 1u << 0,
    dirtyViewport = 1u << 1,
    dirtyScissor = 1u << 2,
    dirtyDepth = 1u << 3,
    dirtyRaster = 1u << 4, // culling, fill mode, depth bias
    dirtyBlend = 1u << 5,
    dirtyColourMask = 1u << 6,
    dirtyStencil = 1u << 7,
    dirtyVertexInput = 1u << 8,
    dirtyAll = (1u << 9) - 1,
};

using RenderStates = std::array<DWORD, D3DRS_COUNT_PORT>;

// Direct3D's initial values; depth testing starts on when the device has an automatic depth buffer.
RenderStates defaultRenderStates(bool autoDepthStencil);

// The dirty group of a state; 0 for states that only are stored (fog, lighting, ...).
unsigned renderStateGroup(DWORD state);

GLenum compareFunction(DWORD d3dCompare);
GLenum blendFactor(DWORD d3dBlend);
GLenum blendOperation(DWORD d3dBlendOp);
GLenum stencilOperation(DWORD d3dStencilOp);
GLenum fillMode(DWORD d3dFill);

// Float-valued states travel as their bits.
constexpr float asFloat(DWORD bits) {
    return std::bit_cast<float>(bits);
}
constexpr DWORD floatBits(float value) {
    return std::bit_cast<DWORD>(value);
}

} // namespace d3d9port
