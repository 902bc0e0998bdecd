// "gradient-palo.png": a fire ramp ("palo" is burning) read along u as a colour lookup: black
// through ember red and orange to a white-hot end.

#include "textures/procedural.h"
#include "textures/recipe.h"

namespace textures {

Texture describeTexture() {
    Gradient fire{{{0.0f, {0, 0, 0, 1}},
                   {0.25f, {0.35f, 0.02f, 0.01f, 1}},
                   {0.5f, {0.85f, 0.18f, 0.02f, 1}},
                   {0.7f, {1.0f, 0.55f, 0.05f, 1}},
                   {0.88f, {1.0f, 0.85f, 0.35f, 1}},
                   {1.0f, {1, 1, 0.95f, 1}}}};
    return {Texture::Kind::Png, {gradientStrip(fire, 256, 16)}, false};
}

} // namespace textures
