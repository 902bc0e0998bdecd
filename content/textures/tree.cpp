// "tree.png": a branching tree against a pale, slightly clouded sky, used as a picture texture
// on the tetrahedral meshes. Grown recursively from a fixed seed.

#include "textures/procedural.h"
#include "textures/recipe.h"
#include "tools/random.h"

#include <cmath>

namespace textures {

namespace {

constexpr int size = 256;

// The random generator is part of the state, and the depth-first recursion draws from it in call
// order, so adding or removing one draw changes the shape of everything grown afterwards.
struct Grower {
    Image& image;
    tools::Random random;

    void branch(float x, float y, float angle, float length, float width, int depth) {
        // Rows count downwards, so the sine is subtracted: an angle of π/2 points up the picture.
        float x1 = x + std::cos(angle) * length, y1 = y - std::sin(angle) * length;
        strokeLine(image, x, y, x1, y1, width, {0.22f, 0.14f, 0.08f, 1});
        if (depth == 0) {
            leaves(x1, y1);
            return;
        }
        int children = random.unit() < 0.3f ? 3 : 2;
        for (int c = 0; c < children; ++c) {
            // Children alternate sides, the even ones turning by a positive angle. A third child
            // (c = 2) then replaces its spread with a nearly straight one, but the first draw has
            // still been consumed.
            float spread = random.range(0.25f, 0.6f) * (c % 2 == 0 ? 1.0f : -1.0f);
            if (c == 2) {
                spread = random.range(-0.1f, 0.1f);
            }
            branch(x1, y1, angle + spread, length * random.range(0.65f, 0.8f), width * 0.68f, depth - 1);
        }
    }

    void leaves(float x, float y) {
        for (int k = 0; k < 4; ++k) {
            float lx = x + random.range(-5, 5), ly = y + random.range(-5, 5);
            float shade = random.range(0.55f, 1.0f);
            Colour leaf = {0.18f * shade, 0.45f * shade, 0.12f * shade, 0.85f};
            strokeLine(image, lx, ly, lx + random.range(-2, 2), ly + random.range(-2, 2), random.range(3, 6),
                       leaf);
        }
    }
};

} // namespace

Texture describeTexture() {
    constexpr std::uint64_t seed = 0x7EE;
    Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / size, v = (static_cast<float>(y) + 0.5f) / size;
            float cloud = fractalNoise(seed, u, v, 4, 4);
            Colour sky = mix(Colour{0.62f, 0.74f, 0.86f, 1}, Colour{0.95f, 0.93f, 0.85f, 1}, v);
            // The factors 0.5 and 2 cancel: a cloud value of 0.65 gives a white share of 0.2, and
            // values up to 0.45 leave the sky clear.
            image.at(x, y) = mix(sky, Colour{1, 1, 1, 1}, 0.5f * std::fmax(0.0f, cloud - 0.45f) * 2);
        }
    }
    for (int x = 0; x < size; ++x) {
        for (int y = size - 24; y < size; ++y) {
            float grass = 0.8f + 0.2f * valueNoise(seed + 1, static_cast<float>(x) / size,
                                                   static_cast<float>(y) / size, 32);
            image.at(x, y) = {0.25f * grass, 0.38f * grass, 0.16f * grass, 1};
        }
    }
    Grower grower{image, tools::Random(seed)};
    // The trunk starts at row 236, inside the grass band of rows 232 to 255, and is drawn last so
    // that it covers the grass. Seven further generations shrink the width from 11 to about 0.74.
    grower.branch(size / 2.0f, size - 20.0f, 3.14159265f / 2, 50, 11, 7);
    return {Texture::Kind::Png, {image}, false};
}

} // namespace textures
