#pragma once
// Sampler states: Direct3D's defaults and their realisation as the parameters of a GL sampler object.

#include <d3d9types.h>

#include <epoxy/gl.h>

#include <array>

namespace d3d9port {

using SamplerStates = std::array<DWORD, D3DSAMP_COUNT_PORT>;

SamplerStates defaultSamplerStates();

// Sets every parameter of the GL sampler from the states; anisotropy up to maxAnisotropy (1 = none).
void applySamplerStates(GLuint sampler, const SamplerStates& states, float maxAnisotropy);

} // namespace d3d9port
