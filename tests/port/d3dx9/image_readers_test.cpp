/*
 * Tests the readers that turn DDS and PNG bytes into an Image, and the decoder that expands DXT
 * blocks to 32-bit pixels. Files are built in memory: a DdsShape describes a header, the helpers
 * below alter single fields of it, and ddsFile adds the requested number of pixel bytes. Tables
 * then pair each file with the expected layout or outcome. Rejected files must also leave the
 * image without bytes. The default shape is a 4 x 4 A8R8G8B8 image with 64 pixel bytes.
 */
#include "dds_file.h"
#include "dds_reader.h"
#include "dxt_decoder.h"
#include "png_file.h"
#include "png_reader.h"

#include <gtest/gtest.h>

namespace {

using namespace d3dx9port;

// Clears the flags and bit count of the default shape, so that the format has to come from the
// code.
DdsShape withFourCC(const char* code) {
    DdsShape s;
    s.pixelFlags = 0;
    s.fourCC = makeFourCC(code);
    s.bitCount = 0;
    return s;
}

DdsShape luminance() {
    DdsShape s;
    s.pixelFlags = 0x20000;
    s.bitCount = 8;
    s.masks[0] = 0xFF;
    s.masks[1] = s.masks[2] = s.masks[3] = 0;
    return s;
}

// One readable file and the image expected from it. pixelBytes counts what follows the header,
// over all faces and levels; lastLevelSize is the byte size of the smallest level of the last face
// alone.
struct ValidCase {
    const char* exercises;
    DdsShape shape;
    std::size_t pixelBytes;
    ImageKind kind;
    ImageFormat format;
    unsigned faces, levels;
    std::size_t lastLevelSize;
};

// Works on its own copy and sets only size, depth, level count and caps2, so it combines with any
// pixel format helper.
DdsShape shaped(DdsShape s, std::uint32_t w, std::uint32_t h, std::uint32_t d, std::uint32_t mips,
                std::uint32_t caps2) {
    s.width = w;
    s.height = h;
    s.depth = d;
    s.mipCount = mips;
    s.caps2 = caps2;
    return s;
}

DdsShape noAlpha() {
    DdsShape s;
    s.pixelFlags = 0x40;
    s.masks[3] = 0;
    return s;
}

// Exchanges the red and blue masks and keeps green and alpha, so only the channel order tells it
// from A8R8G8B8.
DdsShape abgr() {
    DdsShape s;
    s.masks[0] = 0x000000FF;
    s.masks[2] = 0x00FF0000;
    return s;
}

// Sizes halve per level and stop at 1: 8 x 4 with four levels has 32 + 8 + 2 + 1 texels. DXT sizes
// count whole 4 x 4 blocks, so 5 x 5 needs 2 x 2 blocks of 8 bytes, and levels below 4 x 4 still
// take one block each. A volume halves its depth too: 64 + 8 + 1. The last row supplies 164 bytes,
// of which the image keeps 64.
const ValidCase validCases[] = {
    {"A8R8G8B8 with mip chain", shaped({}, 8, 4, 0, 4, 0), (32 + 8 + 2 + 1) * 4, ImageKind::Flat,
     ImageFormat::A8R8G8B8, 1, 4, 4},
    {"X8R8G8B8", noAlpha(), 64, ImageKind::Flat, ImageFormat::X8R8G8B8, 1, 1, 64},
    {"A8B8G8R8", abgr(), 64, ImageKind::Flat, ImageFormat::A8B8G8R8, 1, 1, 64},
    {"L8", luminance(), 16, ImageKind::Flat, ImageFormat::L8, 1, 1, 16},
    {"R32F", withFourCC("r\0\0\0"), 64, ImageKind::Flat, ImageFormat::R32F, 1, 1, 64},
    {"DXT1 5x5: partial blocks", shaped(withFourCC("DXT1"), 5, 5, 0, 1, 0), 4 * 8, ImageKind::Flat,
     ImageFormat::DXT1, 1, 1, 32},
    {"DXT3 mips down to 1x1", shaped(withFourCC("DXT3"), 8, 8, 0, 4, 0), (4 + 1 + 1 + 1) * 16,
     ImageKind::Flat, ImageFormat::DXT3, 1, 4, 16},
    {"DXT5", withFourCC("DXT5"), 16, ImageKind::Flat, ImageFormat::DXT5, 1, 1, 16},
    {"cube map with mips", shaped({}, 4, 4, 0, 3, 0xFE00), 6 * (16 + 4 + 1) * 4, ImageKind::Cube,
     ImageFormat::A8R8G8B8, 6, 3, 4},
    {"volume with mips", shaped(luminance(), 4, 4, 4, 3, 0x200000), 64 + 8 + 1, ImageKind::Volume,
     ImageFormat::L8, 1, 3, 1},
    {"trailing bytes are ignored", {}, 64 + 100, ImageKind::Flat, ImageFormat::A8R8G8B8, 1, 1, 64},
};

TEST(DdsReader, ReadsEveryKindAndFormat) {
    for (const ValidCase& c : validCases) {
        const auto file = ddsFile(c.shape, c.pixelBytes);
        const DdsResult result = readDds(file.data(), file.size());
        // Fatal on purpose: the checks below call back() and front(), which are undefined on the
        // empty vectors of a rejected file.
        ASSERT_EQ(result.outcome, DdsOutcome::Ok) << c.exercises << ": " << ddsOutcomeName(result.outcome);
        const Image& image = result.image;
        EXPECT_EQ(image.kind, c.kind) << c.exercises;
        EXPECT_EQ(image.format, c.format) << c.exercises;
        EXPECT_EQ(image.faces, c.faces) << c.exercises;
        EXPECT_EQ(image.levels, c.levels) << c.exercises;
        EXPECT_EQ(image.subresources.back().size, c.lastLevelSize) << c.exercises;
        const ImageSubresource& last = image.subresources.back();
        // The last subresource must end exactly where the bytes end, which also shows that
        // trailing file data was not copied.
        EXPECT_EQ(last.offset + last.size, image.bytes.size()) << c.exercises;
        EXPECT_EQ(image.bytes.front(), 3) << c.exercises; // the first pixel byte of the file
    }
}

TEST(DdsReader, LaysOutCubeFacesEachWithItsLevels) {
    const auto file = ddsFile(shaped({}, 4, 4, 0, 3, 0xFE00), 6 * 21 * 4);
    const DdsResult result = readDds(file.data(), file.size());
    ASSERT_EQ(result.outcome, DdsOutcome::Ok);
    // All levels of one face are stored before the next face. A face has 16 + 4 + 1 = 21 texels of
    // 4 bytes, so face 1 starts at byte 84, and level 1 of face 5 follows five whole faces plus 16
    // texels, at byte 484.
    EXPECT_EQ(result.image.at(1, 0).offset, 21u * 4u);
    EXPECT_EQ(result.image.at(1, 2).width, 1u);
    EXPECT_EQ(result.image.at(5, 1).offset, (5u * 21u + 16u) * 4u);
}

struct MalformedCase {
    const char* exercises;
    std::vector<std::uint8_t> file;
    DdsOutcome expected;
};

// 100 bytes is less than the 128 that the magic and the header take together.
std::vector<std::uint8_t> cutShort() {
    auto file = ddsFile({}, 0);
    file.resize(100);
    return file;
}

std::vector<std::uint8_t> badMagic() {
    auto file = ddsFile({}, 64);
    file[3] = 'X';
    return file;
}

// Applies one edit to a default shape. The parameter is a plain function pointer, so the lambdas
// passed in cannot capture anything.
DdsShape with(void (*change)(DdsShape&)) {
    DdsShape s;
    change(s);
    return s;
}

// Rows keep the rest of the file plausible, so the outcome names the intended defect. The 4 x 4
// image with four levels gets 1000 bytes, because only three levels (4, 2, 1) exist and a lack of
// data must not be the reason. Three levels need 64 + 16 + 4 = 84 bytes, so 80 is too short. The
// five-face cube has data for six faces but lacks one bit of 0xFE00.
const MalformedCase malformedCases[] = {
    {"empty file", {}, DdsOutcome::TooShort},
    {"header cut short", cutShort(), DdsOutcome::TooShort},
    {"wrong magic", badMagic(), DdsOutcome::BadMagic},
    {"header size 100", ddsFile(with([](DdsShape& s) { s.headerSize = 100; }), 64),
     DdsOutcome::BadHeaderSize},
    {"pixel format size 0", ddsFile(with([](DdsShape& s) { s.pixelFormatSize = 0; }), 64),
     DdsOutcome::BadPixelFormatSize},
    {"width 0", ddsFile(with([](DdsShape& s) { s.width = 0; }), 64), DdsOutcome::ZeroSize},
    {"volume of depth 0", ddsFile(with([](DdsShape& s) { s.caps2 = 0x200000; }), 64), DdsOutcome::ZeroSize},
    {"width 16385", ddsFile(with([](DdsShape& s) { s.width = 16385; }), 64), DdsOutcome::TooLarge},
    {"width 2^32-1", ddsFile(with([](DdsShape& s) { s.width = 0xFFFFFFFFu; }), 64), DdsOutcome::TooLarge},
    {"DX10 header", ddsFile(withFourCC("DX10"), 64), DdsOutcome::UnsupportedFormat},
    {"DXT2", ddsFile(withFourCC("DXT2"), 64), DdsOutcome::UnsupportedFormat},
    {"24-bit RGB", ddsFile(with([](DdsShape& s) { s.bitCount = 24; }), 64), DdsOutcome::UnsupportedFormat},
    {"RGB with odd masks", ddsFile(with([](DdsShape& s) { s.masks[1] = 0xF0; }), 64),
     DdsOutcome::UnsupportedFormat},
    {"no format flags", ddsFile(with([](DdsShape& s) { s.pixelFlags = 0; }), 64),
     DdsOutcome::UnsupportedFormat},
    {"4x4 with 4 levels", ddsFile(with([](DdsShape& s) { s.mipCount = 4; }), 1000), DdsOutcome::BadMipCount},
    {"cube with five faces", ddsFile(with([](DdsShape& s) { s.caps2 = 0x7E00; }), 6 * 64),
     DdsOutcome::IncompleteCube},
    {"cube 8x4",
     ddsFile(with([](DdsShape& s) {
                 s.caps2 = 0xFE00;
                 // Each 8 x 4 face takes 128 bytes and six are supplied, so only the unequal sides
                 // can cause the rejection.
                 s.width = 8;
             }),
             6 * 128),
     DdsOutcome::CubeNotSquare},
    {"cube and volume", ddsFile(with([](DdsShape& s) { s.caps2 = 0x20FE00; }), 6 * 64),
     DdsOutcome::CubeAndVolume},
    {"one byte missing", ddsFile({}, 63), DdsOutcome::Truncated},
    {"last mip missing", ddsFile(with([](DdsShape& s) { s.mipCount = 3; }), 80), DdsOutcome::Truncated},
    {"sixth face missing", ddsFile(with([](DdsShape& s) { s.caps2 = 0xFE00; }), 5 * 64),
     DdsOutcome::Truncated},
    {"huge volume claims",
     ddsFile(with([](DdsShape& s) {
                 s.caps2 = 0x200000;
                 // The sides are at the accepted maximum, so the file passes the size limit and
                 // fails on its length. It claims 16384 * 16384 * 2048 * 4 = 2^41 bytes; 32-bit
                 // arithmetic would wrap that to 0 and find 64 bytes sufficient.
                 s.width = s.height = 16384;
                 s.depth = 2048;
             }),
             64),
     DdsOutcome::Truncated},
};

TEST(DdsReader, RejectsEachMalformedFileWithItsOutcome) {
    for (const MalformedCase& c : malformedCases) {
        const DdsResult result = readDds(c.file.data(), c.file.size());
        EXPECT_EQ(result.outcome, c.expected) << c.exercises << ": got " << ddsOutcomeName(result.outcome);
        EXPECT_TRUE(result.image.bytes.empty()) << c.exercises;
    }
}

TEST(DxtDecoder, DecodesColourAndAlphaBlocks) {
    // DXT1 with c0 = pure red (0xF800) > c1 = pure blue (0x001F): index 0, 1, 2 (2/3 red), 3 (1/3 red).
    const std::uint8_t dxt1[8] = {0x00, 0xF8, 0x1F, 0x00, 0b11100100, 0, 0, 0};
    // Indices take two bits per texel, lowest bits first, so 0b11100100 gives 0, 1, 2, 3 along the
    // first row. Output bytes are blue, green, red, alpha: pure red reads 0, 0, 255, 255, and the
    // 2/3 red texel has red 170 and blue 85.
    const ImageSubresource sub = subresourceLayout(ImageFormat::DXT1, 4, 4, 1);
    const auto pixels = decodeDxtLevel(ImageFormat::DXT1, sub, dxt1);
    ASSERT_EQ(pixels.size(), 64u);
    EXPECT_EQ((std::vector<int>{pixels[0], pixels[1], pixels[2], pixels[3]}),
              (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ((std::vector<int>{pixels[4], pixels[6]}), (std::vector<int>{255, 0}));
    EXPECT_EQ((std::vector<int>{pixels[8], pixels[10]}), (std::vector<int>{85, 170}));
    EXPECT_EQ((std::vector<int>{pixels[12], pixels[14]}), (std::vector<int>{170, 85}));
    EXPECT_EQ(pixels[16 + 2], 255); // second row, index 0 again

    // DXT1 with c0 <= c1: index 3 is transparent black.
    const std::uint8_t punch[8] = {0x1F, 0x00, 0x00, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF};
    // The endpoints are swapped, blue before red, which selects the three-colour mode; index bytes
    // of 0xFF give every texel index 3.
    const auto transparent = decodeDxtLevel(ImageFormat::DXT1, sub, punch);
    EXPECT_EQ((std::vector<int>{transparent[0], transparent[3]}), (std::vector<int>{0, 0}));

    // DXT5: alpha endpoints 255 and 0, first texel index 0 (255), second index 1 (0), third index 2.
    std::uint8_t dxt5[16] = {255, 0, 0b10001000, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    // Alpha indices take three bits each, lowest first, and the third one crosses into the next
    // byte. With the first endpoint greater, index 2 is (6 * 255 + 0) / 7, cut to 218.
    const auto alpha = decodeDxtLevel(ImageFormat::DXT5, subresourceLayout(ImageFormat::DXT5, 4, 4, 1), dxt5);
    EXPECT_EQ((std::vector<int>{alpha[3], alpha[7], alpha[11]}), (std::vector<int>{255, 0, (6 * 255) / 7}));

    // DXT3: explicit 4-bit alpha, low nibble first.
    std::uint8_t dxt3[16] = {0x2F, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0};
    const auto explicitAlpha =
        decodeDxtLevel(ImageFormat::DXT3, subresourceLayout(ImageFormat::DXT3, 4, 4, 1), dxt3);
    // The byte 0x2F holds F for the first texel and 2 for the second. A nibble is widened by 17,
    // so they become 255 and 34.
    EXPECT_EQ((std::vector<int>{explicitAlpha[3], explicitAlpha[7], explicitAlpha[11]}),
              (std::vector<int>{255, 34, 0}));
}

TEST(DxtDecoder, DecodesAWholeImageKeepingPartialBlocksInside) {
    const auto file = ddsFile(shaped(withFourCC("DXT1"), 5, 3, 0, 3, 0), 4 * 8 + 8 + 8);
    const DdsResult read = readDds(file.data(), file.size());
    ASSERT_EQ(read.outcome, DdsOutcome::Ok);
    const Image decoded = decodeDxtImage(read.image);
    EXPECT_EQ(decoded.format, ImageFormat::A8R8G8B8);
    ASSERT_EQ(decoded.subresources.size(), 3u);
    // Decoded levels have the true image size, not the block size: 5 x 3, 2 x 1 and 1 x 1 texels,
    // or 60 + 8 + 4 = 72 bytes. Texels of a block that lie outside the level are dropped.
    EXPECT_EQ(decoded.at(0, 0).size, 5u * 3u * 4u);
    EXPECT_EQ(decoded.at(0, 1).size, 2u * 1u * 4u);
    EXPECT_EQ(decoded.bytes.size(), (15u + 2u + 1u) * 4u);
}

TEST(PngReader, ReadsColourWithAndWithoutAlphaTopRowFirst) {
    // 2 x 2 RGBA: red, green / blue, half-transparent white.
    const auto rgba =
        pngFile(2, 2, PNG_FORMAT_RGBA, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128});
    const PngResult withAlpha = readPng(rgba.data(), rgba.size());
    ASSERT_EQ(withAlpha.outcome, PngOutcome::Ok) << withAlpha.message;
    EXPECT_EQ(withAlpha.image.format, ImageFormat::A8R8G8B8);
    // Rows stay in order while red and blue change places. The last pixel keeps 255 in its colour
    // bytes, so colour is not multiplied by alpha.
    EXPECT_EQ(withAlpha.image.bytes, (std::vector<std::uint8_t>{0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0,
                                                                255, 255, 255, 255, 128}));

    const auto grey = pngFile(3, 1, PNG_FORMAT_GRAY, {0, 100, 200});
    const PngResult opaque = readPng(grey.data(), grey.size());
    ASSERT_EQ(opaque.outcome, PngOutcome::Ok) << opaque.message;
    EXPECT_EQ(opaque.image.format, ImageFormat::X8R8G8B8);
    // Grey is widened to four bytes per pixel, so three pixels take 12. Byte 4 is the blue of the
    // second pixel, a copy of its grey value, and byte 7 is its fourth byte, filled with 255.
    EXPECT_EQ(opaque.image.at(0, 0).rowPitch, 12u);
    EXPECT_EQ(opaque.image.bytes[4], 100);
    EXPECT_EQ(opaque.image.bytes[7], 255);
}

TEST(PngReader, RejectsMalformedFiles) {
    const auto good = pngFile(4, 4, PNG_FORMAT_RGB, std::vector<std::uint8_t>(48, 77));
    // The closing IEND chunk is 12 bytes long, so removing 20 also cuts into the chunk before it.
    std::vector<std::uint8_t> cutIdat(good.begin(), good.end() - 20);
    std::vector<std::uint8_t> badCrc = good;
    // The signature takes 8 bytes, the chunk length and type 4 each and the header data 13, so the
    // checksum starts at byte 29.
    badCrc[29] ^= 0xFF; // inside the IHDR chunk's CRC
    std::vector<std::uint8_t> zeroWidth = good;
    // The width is the first field of the header data, four bytes from 8 + 4 + 4 = 16.
    zeroWidth[16] = zeroWidth[17] = zeroWidth[18] = zeroWidth[19] = 0;
    // The DDS row is 9 bytes, longer than the 8-byte PNG signature, so it must be refused by
    // content and not by length. The bare signature passes that check and fails later, hence
    // Corrupt. The 8193-wide file is a single row, which keeps it small.
    const struct {
        const char* exercises;
        std::vector<std::uint8_t> file;
        PngOutcome expected;
    } cases[] = {
        {"empty", {}, PngOutcome::NotPng},
        {"DDS magic", {'D', 'D', 'S', ' ', 0, 0, 0, 0, 0}, PngOutcome::NotPng},
        {"signature only", std::vector<std::uint8_t>(good.begin(), good.begin() + 8), PngOutcome::Corrupt},
        {"pixel data cut off", cutIdat, PngOutcome::Corrupt},
        {"header checksum wrong", badCrc, PngOutcome::Corrupt},
        {"zero width", zeroWidth, PngOutcome::Corrupt},
        {"8193 wide", pngFile(8193, 1, PNG_FORMAT_GRAY, std::vector<std::uint8_t>(8193)),
         PngOutcome::TooLarge},
    };
    for (const auto& c : cases) {
        const PngResult result = readPng(c.file.data(), c.file.size());
        EXPECT_EQ(result.outcome, c.expected) << c.exercises << ": " << result.message;
        EXPECT_TRUE(result.image.bytes.empty()) << c.exercises;
    }
}

} // namespace
