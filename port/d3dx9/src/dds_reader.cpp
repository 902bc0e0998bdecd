/*
 * Turns a DDS file held in memory into an Image, or into an outcome that says why it was refused.
 * readDds checks the length and the magic, lets readShape take kind, size, format and mip count
 * from the header, then lays out the subresources and copies the pixel bytes unchanged. The order
 * matters: header fields are read only once the length is known to cover them, and levels are laid
 * out only once sizes and counts are bounded. On an outcome other than Ok the result's image keeps
 * its default state.
 */
#include "dds_reader.h"

#include <algorithm>
#include <cstring>

namespace d3dx9port {

namespace {

// A DDS file is the magic "DDS ", a 124-byte header of little-endian 32-bit fields, then the pixels:
// for each face (one, or six for a cube map) its mip levels in order, each level's rows top first;
// a volume's level holds all its depth slices.
constexpr std::size_t magicBytes = 4;
constexpr std::size_t headerBytes = 124;
constexpr std::uint32_t pixelFormatBytes = 32;

// Header fields, as byte offsets from the start of the header.
constexpr std::size_t fieldSize = 0;
constexpr std::size_t fieldFlags = 4;
constexpr std::size_t fieldHeight = 8;
constexpr std::size_t fieldWidth = 12;
constexpr std::size_t fieldDepth = 20;
constexpr std::size_t fieldMipCount = 24;
constexpr std::size_t fieldPixelFormat = 72; // size, flags, fourCC, bit count, R, G, B, A masks
constexpr std::size_t fieldCaps2 = 108;

constexpr std::uint32_t flagMipCount = 0x20000;
constexpr std::uint32_t flagDepth = 0x800000;
constexpr std::uint32_t pixelAlpha = 0x1;
constexpr std::uint32_t pixelFourCC = 0x4;
constexpr std::uint32_t pixelRgb = 0x40;
constexpr std::uint32_t pixelLuminance = 0x20000;
constexpr std::uint32_t caps2Cube = 0x200;
constexpr std::uint32_t caps2AllFaces = 0xFC00; // +X, -X, +Y, -Y, +Z, -Z
constexpr std::uint32_t caps2Volume = 0x200000;

// These limits also bound the mip chain: 16384 is 2 to the 14th, so an image has at most 15 levels
// and the shifts by level in readDds stay at 14 or below.
constexpr unsigned maxSide = 16384;
constexpr unsigned maxDepth = 2048;

// Packs the characters as a little-endian field holds them: "DXT1" becomes 0x31545844. The array
// length of 5 counts the terminating zero, so only four-character literals compile.
constexpr std::uint32_t fourCC(const char (&code)[5]) {
    return static_cast<std::uint32_t>(code[0]) | static_cast<std::uint32_t>(code[1]) << 8 |
           static_cast<std::uint32_t>(code[2]) << 16 | static_cast<std::uint32_t>(code[3]) << 24;
}
constexpr std::uint32_t fourCCR32F = 114; // the Direct3D format number stands in the fourCC field

// The header, read only after the caller has checked that all of it lies inside the file.
class Header {
public:
    // Keeps the pointer without copying, so the file's bytes must outlive this object.
    explicit Header(const std::uint8_t* header) : header_(header) {}
    // Joins single bytes, so the header may lie at any alignment and the byte order of the machine
    // does not matter: bytes 00 01 00 00 give 256.
    std::uint32_t field(std::size_t offset) const {
        return static_cast<std::uint32_t>(header_[offset]) |
               static_cast<std::uint32_t>(header_[offset + 1]) << 8 |
               static_cast<std::uint32_t>(header_[offset + 2]) << 16 |
               static_cast<std::uint32_t>(header_[offset + 3]) << 24;
    }
    // Counts in 32-bit fields from the start of the pixel format: index 7, the alpha mask, lies at
    // 72 + 4 * 7 = 100.
    std::uint32_t pixel(unsigned index) const { return field(fieldPixelFormat + 4 * index); }

private:
    const std::uint8_t* header_;
};

bool masksAre(const Header& h, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return h.pixel(4) == r && h.pixel(5) == g && h.pixel(6) == b;
}

// Matches the header against the supported formats by exact bit count and masks; on false the
// format argument is left untouched.
bool pixelFormat(const Header& h, ImageFormat& format) {
    const std::uint32_t flags = h.pixel(1);
    const std::uint32_t bits = h.pixel(3);
    // Alpha counts only when both the flag and the top-byte mask say so. A 32-bit B, G, R file
    // with just one of them becomes X8R8G8B8.
    const bool alpha = (flags & pixelAlpha) != 0 && h.pixel(7) == 0xFF000000u;
    // A fourCC decides alone: an unknown code is refused even if the RGB fields would match a
    // format below.
    if (flags & pixelFourCC) {
        const std::uint32_t code = h.pixel(2);
        if (code == fourCC("DXT1"))
            format = ImageFormat::DXT1;
        else if (code == fourCC("DXT3"))
            format = ImageFormat::DXT3;
        else if (code == fourCC("DXT5"))
            format = ImageFormat::DXT5;
        else if (code == fourCCR32F)
            format = ImageFormat::R32F;
        else
            return false;
        return true;
    }
    if ((flags & pixelRgb) && bits == 32 && masksAre(h, 0x00FF0000u, 0x0000FF00u, 0x000000FFu)) {
        format = alpha ? ImageFormat::A8R8G8B8 : ImageFormat::X8R8G8B8;
        return true;
    }
    // Red in the lowest byte is accepted only with alpha, as ImageFormat has no R, G, B, unused
    // layout to map it to.
    if ((flags & pixelRgb) && bits == 32 && alpha && masksAre(h, 0x000000FFu, 0x0000FF00u, 0x00FF0000u)) {
        format = ImageFormat::A8B8G8R8;
        return true;
    }
    if ((flags & pixelLuminance) && bits == 8 && h.pixel(4) == 0xFFu) {
        format = ImageFormat::L8;
        return true;
    }
    return false;
}

// Length of the full mip chain down to 1 × 1 × 1, ruled by the longest side: 256 × 64 gives 9
// levels (256, 128, … 1).
unsigned levelsAllowed(unsigned width, unsigned height, unsigned depth) {
    unsigned side = std::max({width, height, depth});
    unsigned levels = 1;
    while (side > 1) {
        side >>= 1;
        ++levels;
    }
    return levels;
}

// Fills everything in the image except subresources and bytes. The first failed check decides the
// outcome, and the image may then be half filled, so the caller must drop it.
DdsOutcome readShape(const Header& h, Image& image) {
    if (h.field(fieldSize) != headerBytes)
        return DdsOutcome::BadHeaderSize;
    if (h.pixel(0) != pixelFormatBytes)
        return DdsOutcome::BadPixelFormatSize;
    const std::uint32_t caps2 = h.field(fieldCaps2);
    const bool cube = (caps2 & caps2Cube) != 0;
    // Either mark is enough to make a volume; the depth field is ignored for other kinds and their
    // depth is 1.
    const bool volume = (caps2 & caps2Volume) != 0 || (h.field(fieldFlags) & flagDepth) != 0;
    if (cube && volume)
        return DdsOutcome::CubeAndVolume;
    image.kind = cube ? ImageKind::Cube : volume ? ImageKind::Volume : ImageKind::Flat;
    image.width = h.field(fieldWidth);
    image.height = h.field(fieldHeight);
    image.depth = volume ? h.field(fieldDepth) : 1;
    if (image.width == 0 || image.height == 0 || image.depth == 0)
        return DdsOutcome::ZeroSize;
    // Bounding the sides here, before any layout is worked out, keeps sizes taken from the file
    // from overflowing the later sums.
    if (image.width > maxSide || image.height > maxSide || image.depth > maxDepth)
        return DdsOutcome::TooLarge;
    if (!pixelFormat(h, image.format))
        return DdsOutcome::UnsupportedFormat;
    // The count is read only when its flag is set, and a stored 0 also means one level.
    const std::uint32_t mipCount = (h.field(fieldFlags) & flagMipCount) ? h.field(fieldMipCount) : 1;
    image.levels = std::max(mipCount, 1u);
    // A longer chain than the size allows would shift every side to 0 in readDds.
    if (image.levels > levelsAllowed(image.width, image.height, image.depth))
        return DdsOutcome::BadMipCount;
    // All six face bits must be present, since faces is then set to 6 and the pixel data is split
    // by that number.
    if (cube && (caps2 & caps2AllFaces) != caps2AllFaces)
        return DdsOutcome::IncompleteCube;
    if (cube && image.width != image.height)
        return DdsOutcome::CubeNotSquare;
    image.faces = cube ? 6 : 1;
    return DdsOutcome::Ok;
}

} // namespace

// The data is only read during the call; the returned image owns its own copy of the pixels.
DdsResult readDds(const std::uint8_t* data, std::size_t size) {
    DdsResult result;
    // The minimum is 4 + 124 = 128 bytes. This test must come first, as the magic and every header
    // field are read without further bounds checks.
    if (data == nullptr || size < magicBytes + headerBytes) {
        result.outcome = DdsOutcome::TooShort;
        return result;
    }
    if (std::memcmp(data, "DDS ", magicBytes) != 0) {
        result.outcome = DdsOutcome::BadMagic;
        return result;
    }
    Image image;
    result.outcome = readShape(Header(data + magicBytes), image);
    if (result.outcome != DdsOutcome::Ok)
        return result;
    // Offsets are counted from the first pixel byte, not from the start of the file, because
    // Image::bytes receives the pixels alone. After the loops it holds the total size needed.
    std::size_t offset = 0;
    for (unsigned face = 0; face < image.faces; ++face)
        for (unsigned level = 0; level < image.levels; ++level) {
            ImageSubresource sub = subresourceLayout(image.format, image.width >> level,
                                                     image.height >> level, image.depth >> level);
            // The face-then-level order of these loops is both the file's order and the one
            // Image::at relies on when it computes face * levels + level.
            sub.offset = offset;
            offset += sub.size;
            image.subresources.push_back(sub);
        }
    // Cannot wrap below zero, since the size was checked against the same two constants above.
    const std::size_t available = size - magicBytes - headerBytes;
    if (offset > available) {
        result.outcome = DdsOutcome::Truncated;
        return result;
    }
    const std::uint8_t* pixels = data + magicBytes + headerBytes;
    // Copies exactly the bytes the levels need; anything after them in the file is ignored.
    image.bytes.assign(pixels, pixels + offset);
    result.image = std::move(image);
    return result;
}

// The switch has no default label, so compilers that check enum switches can report an outcome
// added without a name. The final return serves values outside the enum.
const char* ddsOutcomeName(DdsOutcome outcome) {
    switch (outcome) {
    case DdsOutcome::Ok:
        return "Ok";
    case DdsOutcome::TooShort:
        return "TooShort";
    case DdsOutcome::BadMagic:
        return "BadMagic";
    case DdsOutcome::BadHeaderSize:
        return "BadHeaderSize";
    case DdsOutcome::BadPixelFormatSize:
        return "BadPixelFormatSize";
    case DdsOutcome::ZeroSize:
        return "ZeroSize";
    case DdsOutcome::TooLarge:
        return "TooLarge";
    case DdsOutcome::UnsupportedFormat:
        return "UnsupportedFormat";
    case DdsOutcome::BadMipCount:
        return "BadMipCount";
    case DdsOutcome::IncompleteCube:
        return "IncompleteCube";
    case DdsOutcome::CubeNotSquare:
        return "CubeNotSquare";
    case DdsOutcome::CubeAndVolume:
        return "CubeAndVolume";
    case DdsOutcome::Truncated:
        return "Truncated";
    }
    return "Unknown";
}

} // namespace d3dx9port
