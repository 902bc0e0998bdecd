#pragma once

#include "textures/image.h"

#include <string>
#include <vector>

namespace textures {

// What a recipe makes. The kind must agree with the file name's ending, which is how the show
// tells textures apart: ".c.dds" cube, ".3.dds" volume, other ".dds" 2D, ".png" a PNG image.
struct Texture {
    enum class Kind { Png, Dds, Cube, Volume };
    Kind kind = Kind::Png;
    std::vector<Image> images; // one image; six faces (+X, -X, +Y, -Y, +Z, -Z) for a cube
    bool mipmaps = false;      // DDS only: store the full chain of smaller levels
};

// Each recipe (one per file, under content/textures) defines this.
Texture describeTexture();

// Writes the texture to path; empty on success, else what is wrong (kind and name disagree,
// faces of different sizes, a file that cannot be written).
std::string writeTexture(const Texture& texture, const std::string& path);

} // namespace textures
