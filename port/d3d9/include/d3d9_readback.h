#pragma once
// Port extension (not part of Direct3D): reading a surface's pixels back, for tests and the capture
// tool. Works on render targets, the back buffer, and levels or cube faces of textures.

#include "d3d9.h"

#include <cstdint>
#include <vector>

namespace d3d9port {

// Width × height × 4 bytes, red, green, blue, alpha, rows top first. X8 formats read alpha as 255;
// R32F reads the value clamped to 0 ... 1 into red, with green and blue 0 and alpha 255.
HRESULT readSurfaceRgba8(IDirect3DSurface9* surface, std::vector<std::uint8_t>& pixels);

// Width × height floats, the red channel unclamped, rows top first. Meant for R32F surfaces.
HRESULT readSurfaceFloats(IDirect3DSurface9* surface, std::vector<float>& values);

} // namespace d3d9port
