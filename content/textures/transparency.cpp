// "transparency.png": the sprite of the textured particles, a soft white disc whose alpha falls
// smoothly from the centre to nothing well inside the edge (no hard rim when drawn additively).

#include "textures/procedural.h"
#include "textures/recipe.h"

#include <cmath>

namespace textures {

Texture describeTexture() {
    constexpr int size = 128;
    Image sprite(size, size);
    float centre = size / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float r =
                std::hypot(static_cast<float>(x) + 0.5f - centre, static_cast<float>(y) + 0.5f - centre) /
                centre;
            float alpha = std::exp(-4.0f * r * r) * softDisc(r, 0.95f, 0.35f);
            sprite.at(x, y) = {1, 1, 1, alpha};
        }
    }
    return {Texture::Kind::Png, {sprite}, false};
}

} // namespace textures
