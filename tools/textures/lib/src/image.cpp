/*
 * Blends colours, converts pixels to bytes and shrinks images into mip chains. Averaging works on
 * the float pixels, and each level is made from the one before, so rounding to bytes happens only
 * when a level is stored.
 */
#include "textures/image.h"

#include <algorithm>
#include <cmath>

namespace textures {

Colour mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Colour over(Colour a, Colour b) {
    float alpha = b.a + a.a * (1 - b.a);
    // Both inputs fully transparent: there is no colour to recover, and dividing by alpha would
    // fail.
    if (alpha <= 0) {
        return {0, 0, 0, 0};
    }
    // Weights each colour by its share of the result, then divides by alpha to return to straight
    // colour.
    auto channel = [&](float x, float y) { return (y * b.a + x * a.a * (1 - b.a)) / alpha; };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), alpha};
}

std::uint8_t toByte(float value) {
    // Rounds to nearest rather than truncating, so 0.5 gives 127.5 and is stored as 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

std::vector<std::uint8_t> bgraBytes(const Image& image) {
    std::vector<std::uint8_t> out;
    out.reserve(image.pixels.size() * 4);
    for (const Colour& c : image.pixels) {
        out.insert(out.end(), {toByte(c.b), toByte(c.g), toByte(c.r), toByte(c.a)});
    }
    return out;
}

Image halved(const Image& image) {
    Image out(std::max(1, image.width / 2), std::max(1, image.height / 2), std::max(1, image.depth / 2));
    // A dimension of 1 is sampled once, which keeps the reads inside the image. Odd sizes round
    // down: a width of 5 becomes 2, and the last column is not used.
    int fx = image.width > 1 ? 2 : 1, fy = image.height > 1 ? 2 : 1, fz = image.depth > 1 ? 2 : 1;
    float weight = 1.0f / static_cast<float>(fx * fy * fz);
    for (int z = 0; z < out.depth; ++z) {
        for (int y = 0; y < out.height; ++y) {
            for (int x = 0; x < out.width; ++x) {
                // Alpha must be zeroed explicitly, as a default Colour starts at 1.
                Colour sum{0, 0, 0, 0};
                for (int k = 0; k < fz; ++k) {
                    for (int j = 0; j < fy; ++j) {
                        for (int i = 0; i < fx; ++i) {
                            const Colour& c = image.at(x * fx + i, y * fy + j, z * fz + k);
                            sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
                        }
                    }
                }
                out.at(x, y, z) = {sum.r * weight, sum.g * weight, sum.b * weight, sum.a * weight};
            }
        }
    }
    return out;
}

std::vector<Image> mipChain(const Image& image) {
    std::vector<Image> levels{image};
    // Runs until all dimensions reach 1, so 8x2 gives 8x2, 4x1, 2x1 and 1x1.
    while (levels.back().width > 1 || levels.back().height > 1 || levels.back().depth > 1) {
        levels.push_back(halved(levels.back()));
    }
    return levels;
}

} // namespace textures
