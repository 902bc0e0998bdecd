#pragma once

#include <cstdint>
#include <vector>

namespace textures {

// Linear colour with alpha, each in [0, 1] (values outside are clamped when stored as bytes).
struct Colour {
    float r = 0, g = 0, b = 0, a = 1;
};

Colour mix(Colour a, Colour b, float t);
// b drawn over a with b's alpha (straight, not premultiplied).
Colour over(Colour a, Colour b);

// A 2D image (depth 1) or one mip level of a volume; pixels row by row from the top, slices in
// order of depth.
struct Image {
    int width = 0, height = 0, depth = 1;
    std::vector<Colour> pixels;

    Image() = default;
    Image(int w, int h, int d = 1, Colour fill = {})
        : width(w), height(h), depth(d), pixels(static_cast<std::size_t>(w) * h * d, fill) {}

    Colour& at(int x, int y, int z = 0) { return pixels[index(x, y, z)]; }
    const Colour& at(int x, int y, int z = 0) const { return pixels[index(x, y, z)]; }

private:
    std::size_t index(int x, int y, int z) const {
        return (static_cast<std::size_t>(z) * height + static_cast<std::size_t>(y)) * width +
               static_cast<std::size_t>(x);
    }
};

// Each pixel as bytes in the order B, G, R, A (A8R8G8B8 in little-endian memory).
std::vector<std::uint8_t> bgraBytes(const Image& image);
std::uint8_t toByte(float value);

// The next smaller level: half the size in each dimension (at least 1), averaging 2x2 (2x2x2 for
// volumes) blocks.
Image halved(const Image& image);
// The image and all smaller levels down to 1x1(x1).
std::vector<Image> mipChain(const Image& image);

} // namespace textures
