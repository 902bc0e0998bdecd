/*
 * Builds a DDS file in memory from a shape and a byte count, without checking that the two agree.
 * The default shape needs 4 × 4 × 4 = 64 pixel bytes.
 */
#pragma once
// Writes DDS files for the image tests: a valid header for the given shape, then the given pixels.

#include <cstdint>
#include <cstring>
#include <vector>

struct DdsShape {
    std::uint32_t width = 4;
    std::uint32_t height = 4;
    std::uint32_t depth = 0;
    std::uint32_t mipCount = 1;
    std::uint32_t caps2 = 0;         // 0xFE00 cube with all faces, 0x200000 volume
    std::uint32_t pixelFlags = 0x41; // RGB with alpha
    std::uint32_t fourCC = 0;
    std::uint32_t bitCount = 32;
    std::uint32_t masks[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u};
    // Written as given, while ddsFile still emits 124 header bytes, so a test can state a wrong
    // size.
    std::uint32_t headerSize = 124;
    std::uint32_t pixelFormatSize = 32;
};

// Reads exactly four characters, the first into the lowest byte: "DXT1" gives 0x31545844.
inline std::uint32_t makeFourCC(const char* code) {
    return static_cast<std::uint32_t>(code[0]) | static_cast<std::uint32_t>(code[1]) << 8 |
           static_cast<std::uint32_t>(code[2]) << 16 | static_cast<std::uint32_t>(code[3]) << 24;
}

inline std::vector<std::uint8_t> ddsFile(const DdsShape& s, std::size_t pixelBytes) {
    std::uint32_t h[31] = {};
    h[0] = s.headerSize;
    // The mip and depth bits follow the shape: they are set only for more than one level or a
    // non-zero depth.
    h[1] = 0x1007 | (s.mipCount > 1 ? 0x20000u : 0u) | (s.depth > 0 ? 0x800000u : 0u);
    h[2] = s.height;
    h[3] = s.width;
    h[5] = s.depth;
    h[6] = s.mipCount;
    h[18] = s.pixelFormatSize;
    h[19] = s.pixelFlags | (s.fourCC != 0 ? 0x4u : 0u);
    h[20] = s.fourCC;
    h[21] = s.bitCount;
    for (int i = 0; i < 4; ++i)
        h[22 + i] = s.masks[i];
    h[26] = 0x1000;
    h[27] = s.caps2;
    std::vector<std::uint8_t> file(4 + sizeof h + pixelBytes);
    std::memcpy(file.data(), "DDS ", 4);
    std::memcpy(file.data() + 4, h, sizeof h);
    // The pattern 3, 10, 17 ... wraps at 256 and repeats only after 256 bytes, so misplaced rows
    // show up.
    for (std::size_t i = 0; i < pixelBytes; ++i)
        file[4 + sizeof h + i] = static_cast<std::uint8_t>(i * 7 + 3);
    return file;
}
