#pragma once

#include "textures/image.h"

#include <cstdint>
#include <vector>

namespace textures {

// DDS files of uncompressed 32-bit A8R8G8B8 pixels, the layout Direct3D 9 loads:
// a 2D texture with its mip levels (largest first), a cube map with six faces in the order
// +X, -X, +Y, -Y, +Z, -Z (each with the same mip levels), or a volume texture whose levels
// halve in depth too.
std::vector<std::uint8_t> ddsTexture(const std::vector<Image>& levels);
std::vector<std::uint8_t> ddsCube(const std::vector<std::vector<Image>>& faces);
std::vector<std::uint8_t> ddsVolume(const std::vector<Image>& levels);

} // namespace textures
