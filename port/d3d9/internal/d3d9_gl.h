#pragma once
// What other ports (the effect layer of port/d3dx9) need from the device's OpenGL side. Only ports
// include this header; the program never does.
//
// Contract:
// - The device's GL 4.5 core context is current on the thread that called CreateDevice, from then
//   until the device is released.
// - Programs: link them yourself; setProgram makes one the program of subsequent draws, and
//   deleteProgram deletes one (use it rather than glDeleteProgram: it keeps the device's cache of the
//   current program true when GL reuses the name). Set uniforms
//   with glProgramUniform* and bind uniform buffers with glBindBufferBase(GL_UNIFORM_BUFFER, ...): the
//   device neither uses nor changes uniform-buffer bindings or the current program between draws.
// - Vertex inputs: give every shader input the location attributeLocation(usage, usage index) of
//   its semantic. A draw binds each element of the current vertex declaration to the location of
//   its (usage, usage index), so declarations and shaders meet by semantic, in any order. An input
//   the declaration lacks reads (0, 0, 0, 1).
// - Textures: sampler stage s is GL texture unit s (0 ... 15). Bind textures with
//   IDirect3DDevice9::SetTexture(s, ...) and sampler states with SetSamplerState(s, ...); render states
//   with SetRenderState. The draw binds what changed. Do not bind textures, samplers, framebuffers,
//   vertex arrays or change GL render state directly: the device caches that state.
// - Image units, GL_PIXEL_PACK_BUFFER and GL_PIXEL_UNPACK_BUFFER must be left unbound.

#include <d3d9.h>

namespace d3d9port {

constexpr DWORD samplerStageCount = 16;

// The linked GL program used by subsequent draws; 0 = none, and a draw without a program draws nothing.
void setProgram(IDirect3DDevice9* device, unsigned glProgram);
void deleteProgram(IDirect3DDevice9* device, unsigned glProgram);

// The vertex-attribute location of a semantic, -1 when it has none:
//   POSITION0 0, NORMAL0 1, TEXCOORD0...7 2...9, TANGENT0...1 10...11, BINORMAL0...1 12...13,
//   COLOR0 14, COLOR1 15, PSIZE0 15 (sixteen locations is the most every GL 4.5 implementation offers,
//   so COLOR1 and PSIZE0 share one; a shader cannot take both).
int attributeLocation(BYTE usage, BYTE usageIndex);

// The GL texture object behind a texture of this device and its target (GL_TEXTURE_2D,
// GL_TEXTURE_CUBE_MAP or GL_TEXTURE_3D); 0 for null.
unsigned glTextureName(IDirect3DBaseTexture9* texture);
unsigned glTextureTarget(IDirect3DBaseTexture9* texture);

} // namespace d3d9port
