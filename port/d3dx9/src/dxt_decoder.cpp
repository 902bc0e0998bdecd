/*
 * Unpacks DXT1, DXT3 and DXT5 images into plain 32-bit pixels with bytes B, G, R, A.
 * decodeDxtImage walks the subresources and has decodeDxtLevel decode each one; that cuts the
 * level into 4 × 4 blocks, and decodeBlock turns a block into 16 texels from its colour palette
 * and, for DXT3 and DXT5, its separate alpha half. No state is kept between blocks, so each
 * decodes on its own.
 */
#include "dxt_decoder.h"

#include <array>

namespace d3dx9port {

namespace {

using Colour = std::array<std::uint8_t, 4>; // B, G, R, A

std::uint16_t read16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t read32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Widens 5 and 6 bits to 8 by repeating the top bits below, so the ends of the range are exact: 31
// becomes 248 | 7 = 255, and 0 stays 0.
Colour expand565(std::uint16_t c) {
    const unsigned r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return {static_cast<std::uint8_t>(b << 3 | b >> 2), static_cast<std::uint8_t>(g << 2 | g >> 4),
            static_cast<std::uint8_t>(r << 3 | r >> 2), 255};
}

// Weighted average of B, G and R, rounded down; alpha is set to 255. Mixing 255 and 0 with weights
// 2 and 1 gives 170.
Colour mix(const Colour& a, const Colour& b, unsigned wa, unsigned wb) {
    Colour out{};
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<std::uint8_t>((a[i] * wa + b[i] * wb) / (wa + wb));
    out[3] = 255;
    return out;
}

// The four colours of a colour block. DXT1 blocks with c0 <= c1 have three colours and transparent
// black; the colour blocks inside DXT3/5 always have four.
std::array<Colour, 4> palette(const std::uint8_t* block, bool allowTransparent) {
    const std::uint16_t c0 = read16(block), c1 = read16(block + 2);
    const Colour a = expand565(c0), b = expand565(c1);
    // The packed 16-bit values are compared, not the expanded colours: their order is how a DXT1
    // block selects its mode.
    if (c0 > c1 || !allowTransparent)
        return {a, b, mix(a, b, 2, 1), mix(a, b, 1, 2)};
    return {a, b, mix(a, b, 1, 1), Colour{0, 0, 0, 0}};
}

// DXT5 alpha: two endpoints and 16 three-bit indexes.
std::array<std::uint8_t, 16> interpolatedAlpha(const std::uint8_t* block) {
    const unsigned a0 = block[0], a1 = block[1];
    std::array<unsigned, 8> values{a0, a1};
    // With a0 = 200 and a1 = 60 six steps are filled in, from (6 * 200 + 60) / 7 = 180 down to 80.
    // With the two swapped only four are, 88 to 172, and slots 6 and 7 get 0.
    for (unsigned i = 1; i < 7; ++i)
        values[i + 1] = a0 > a1 ? ((7 - i) * a0 + i * a1) / 7 : i < 5 ? ((5 - i) * a0 + i * a1) / 5 : 0;
    // Must follow the loop, which has just written 0 to this slot.
    if (a0 <= a1)
        values[7] = 255;
    // The 48 index bits are gathered in 64 because they do not split evenly at 32: texel 10 uses
    // bits 30 to 32.
    std::uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= static_cast<std::uint64_t>(block[2 + i]) << (8 * i);
    std::array<std::uint8_t, 16> alpha{};
    for (unsigned i = 0; i < 16; ++i)
        alpha[i] = static_cast<std::uint8_t>(values[(bits >> (3 * i)) & 7]);
    return alpha;
}

// Texel i lies at column i % 4 and row i / 4, the lowest index bits first. In DXT3 and DXT5 the
// first 8 bytes are alpha and the colour block follows them.
std::array<Colour, 16> decodeBlock(ImageFormat format, const std::uint8_t* block) {
    const std::uint8_t* colourBlock = format == ImageFormat::DXT1 ? block : block + 8;
    const std::array<Colour, 4> colours = palette(colourBlock, format == ImageFormat::DXT1);
    const std::uint32_t indexes = read32(colourBlock + 4);
    std::array<Colour, 16> texels{};
    for (unsigned i = 0; i < 16; ++i)
        texels[i] = colours[(indexes >> (2 * i)) & 3];
    if (format == ImageFormat::DXT3)
        for (unsigned i = 0; i < 16; ++i) {
            // The low half of each byte belongs to the left texel. Multiplying by 17 spreads 0..15
            // over 0..255: 8 gives 136, 15 gives 255.
            const unsigned nibble = (block[i / 2] >> (4 * (i % 2))) & 15;
            texels[i][3] = static_cast<std::uint8_t>(nibble * 17);
        }
    if (format == ImageFormat::DXT5) {
        const std::array<std::uint8_t, 16> alpha = interpolatedAlpha(block);
        for (unsigned i = 0; i < 16; ++i)
            texels[i][3] = alpha[i];
    }
    return texels;
}

} // namespace

// The blocks pointer must be at the level's first byte, as sub.offset is not applied here. The
// result is tightly packed, row after row and slice after slice.
std::vector<std::uint8_t> decodeDxtLevel(ImageFormat format, const ImageSubresource& sub,
                                         const std::uint8_t* blocks) {
    // Starting the product with size_t keeps it from being computed in 32 bits.
    std::vector<std::uint8_t> pixels(std::size_t{sub.width} * sub.height * sub.depth * 4);
    const unsigned unit = formatUnitBytes(format);
    for (unsigned z = 0; z < sub.depth; ++z)
        for (unsigned by = 0; by < (sub.height + 3) / 4; ++by)
            for (unsigned bx = 0; bx < (sub.width + 3) / 4; ++bx) {
                const std::uint8_t* block = blocks + z * sub.slicePitch + by * sub.rowPitch + bx * unit;
                const std::array<Colour, 16> texels = decodeBlock(format, block);
                for (unsigned i = 0; i < 16; ++i) {
                    const unsigned x = bx * 4 + i % 4, y = by * 4 + i / 4;
                    // Blocks at the right and bottom edges reach past sides that are not multiples
                    // of 4. A 6 × 6 level has 2 × 2 blocks, and texels with x or y of 6 or 7 are
                    // dropped.
                    if (x >= sub.width || y >= sub.height)
                        continue;
                    const std::size_t at = ((std::size_t{z} * sub.height + y) * sub.width + x) * 4;
                    for (int c = 0; c < 4; ++c)
                        pixels[at + c] = texels[i][c];
                }
            }
    return pixels;
}

// Kind, size, levels and faces are kept, and the subresources stay in the same order, so Image::at
// works alike on the result.
Image decodeDxtImage(const Image& image) {
    Image out = image;
    out.format = ImageFormat::A8R8G8B8;
    out.bytes.clear();
    out.subresources.clear();
    for (const ImageSubresource& sub : image.subresources) {
        ImageSubresource decoded = subresourceLayout(out.format, sub.width, sub.height, sub.depth);
        // Taken before the pixels are appended, so it is where this level starts.
        decoded.offset = out.bytes.size();
        const std::vector<std::uint8_t> pixels =
            decodeDxtLevel(image.format, sub, image.bytes.data() + sub.offset);
        out.bytes.insert(out.bytes.end(), pixels.begin(), pixels.end());
        out.subresources.push_back(decoded);
    }
    return out;
}

} // namespace d3dx9port
