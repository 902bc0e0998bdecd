// "random3dtexture.3.dds": the random volume the ambient-occlusion pass samples for per-pixel
// rotations. Independent uniform values in every channel of every voxel; no mip levels, since
// averaged noise would only be grey.

#include "textures/procedural.h"
#include "textures/recipe.h"

namespace textures {

Texture describeTexture() {
    constexpr std::uint64_t seed = 0x5EED3D;
    return {Texture::Kind::Volume, {whiteNoise(seed, 32, 32, 32)}, false};
}

} // namespace textures
