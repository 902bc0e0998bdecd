/*
 * Builds DDS files in memory: a fixed 128-byte start, then raw pixels. The three public functions
 * take the top level's size and the level count to describe the whole file, then append the levels
 * in the order given. Nothing checks that later levels or faces fit that description, so callers
 * must pass complete, matching chains, and at least one level.
 */
#include "textures/dds_writer.h"

namespace textures {

namespace {

// Header fields and flags of the DDS format (all little-endian 32-bit words).
constexpr std::uint32_t ddsMagic = 0x20534444; // "DDS "
// Counts the 31 words after the magic, so pixels start at byte 128.
constexpr std::uint32_t headerSize = 124;
constexpr std::uint32_t pixelFormatSize = 32;
constexpr std::uint32_t flagCaps = 0x1, flagHeight = 0x2, flagWidth = 0x4, flagPitch = 0x8,
                        flagPixelFormat = 0x1000, flagMipMapCount = 0x20000, flagDepth = 0x800000;
constexpr std::uint32_t pixelRgb = 0x40, pixelAlpha = 0x1;
constexpr std::uint32_t capsComplex = 0x8, capsTexture = 0x1000, capsMipMap = 0x400000;
// The cube map bit together with one bit for each of the six faces.
constexpr std::uint32_t caps2CubeAllFaces = 0x200 | 0x400 | 0x800 | 0x1000 | 0x2000 | 0x4000 | 0x8000;
constexpr std::uint32_t caps2Volume = 0x200000;

struct Layout {
    int width, height, depth, levels;
    bool cube;
};

// Appends the lowest byte first whatever the host's byte order: 124 becomes 7C 00 00 00.
void word(std::vector<std::uint8_t>& out, std::uint32_t w) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(w >> shift));
    }
}

// Words are positional, so unused fields are still written as zeros; dropping one would shift all
// that follow.
std::vector<std::uint8_t> header(const Layout& l) {
    std::uint32_t flags = flagCaps | flagHeight | flagWidth | flagPitch | flagPixelFormat;
    std::uint32_t caps = capsTexture, caps2 = 0;
    if (l.levels > 1) {
        flags |= flagMipMapCount;
        // A file with more than one surface must be marked complex, hence the same bit for mip
        // levels, cubes and volumes.
        caps |= capsComplex | capsMipMap;
    }
    if (l.cube) {
        caps |= capsComplex;
        caps2 |= caps2CubeAllFaces;
    }
    // Depth alone marks a volume; the 2D and cube callers pass 1.
    if (l.depth > 1) {
        flags |= flagDepth;
        caps |= capsComplex;
        caps2 |= caps2Volume;
    }
    std::vector<std::uint8_t> out;
    word(out, ddsMagic);
    word(out, headerSize);
    word(out, flags);
    word(out, static_cast<std::uint32_t>(l.height));
    word(out, static_cast<std::uint32_t>(l.width));
    word(out, static_cast<std::uint32_t>(l.width) * 4); // pitch of a row of the top level
    word(out, l.depth > 1 ? static_cast<std::uint32_t>(l.depth) : 0);
    word(out, l.levels > 1 ? static_cast<std::uint32_t>(l.levels) : 0);
    for (int i = 0; i < 11; ++i) {
        word(out, 0); // reserved
    }
    word(out, pixelFormatSize);
    // Says that the colour and alpha masks below are valid.
    word(out, pixelRgb | pixelAlpha);
    word(out, 0); // no FourCC: uncompressed
    word(out, 32);
    word(out, 0x00FF0000); // red mask
    word(out, 0x0000FF00); // green mask
    word(out, 0x000000FF); // blue mask
    word(out, 0xFF000000); // alpha mask
    word(out, caps);
    word(out, caps2);
    word(out, 0);
    word(out, 0);
    word(out, 0); // reserved
    return out;
}

// Levels follow each other without padding or size fields; a loader derives each offset from the
// header. A 4x4 texture with three levels has 16 + 4 + 1 pixels, or 84 bytes.
void pixels(std::vector<std::uint8_t>& out, const std::vector<Image>& levels) {
    for (const Image& level : levels) {
        std::vector<std::uint8_t> bytes = bgraBytes(level);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
}

} // namespace

std::vector<std::uint8_t> ddsTexture(const std::vector<Image>& levels) {
    const Image& top = levels.front();
    std::vector<std::uint8_t> out =
        header({top.width, top.height, 1, static_cast<int>(levels.size()), false});
    pixels(out, levels);
    return out;
}

std::vector<std::uint8_t> ddsCube(const std::vector<std::vector<Image>>& faces) {
    const Image& top = faces.front().front();
    std::vector<std::uint8_t> out =
        header({top.width, top.height, 1, static_cast<int>(faces.front().size()), true});
    // A face is written with its whole chain before the next face starts. The header describes
    // only the first face, so the others must have the same size and level count.
    for (const std::vector<Image>& face : faces) {
        pixels(out, face);
    }
    return out;
}

std::vector<std::uint8_t> ddsVolume(const std::vector<Image>& levels) {
    const Image& top = levels.front();
    std::vector<std::uint8_t> out =
        header({top.width, top.height, top.depth, static_cast<int>(levels.size()), false});
    pixels(out, levels);
    return out;
}

} // namespace textures
