// DDS files read back through ImageMagick: sizes, faces, depth slices, and the mip levels that
// lie between the faces (a wrong level layout puts other levels' pixels into later faces).
// ImageMagick 6.9 skips one pixel too few after each face's mip chain and cannot skip the levels
// of a volume at all, so frames are compared by their centre pixel, and mipmapped volumes are
// checked by their header and size only.

#include "run_command.h"

#include "textures/dds_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

using namespace textures;
using tools_test::runCommand;
using tools_test::shellQuoted;

std::uint32_t headerWord(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    std::uint32_t w;
    std::memcpy(&w, bytes.data() + offset, 4);
    return w;
}

// One line per frame: width, height and the red, green, blue of its centre pixel (0 .. 255).
std::vector<std::string> frames(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    tools_test::ScratchFile file(name);
    std::ofstream(file.path(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::string centre = "p{w/2,h/2}";
    auto result =
        runCommand("identify -format '%w %h %[fx:int(255*" + centre + ".r+0.5)] %[fx:int(255*" + centre +
                   ".g+0.5)] %[fx:int(255*" + centre + ".b+0.5)]\\n' " + shellQuoted(file.path()));
    EXPECT_EQ(result.exitCode, 0) << result.output;
    std::vector<std::string> lines;
    std::stringstream in(result.output);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

Colour faceColour(int i) {
    // Distinct, exactly representable byte values per face or slice.
    return {static_cast<float>(40 * i + 10) / 255, static_cast<float>(200 - 30 * i) / 255,
            static_cast<float>(i % 2 * 255) / 255, 1};
}

std::string expectedLine(int w, int h, int i) {
    Colour c = faceColour(i);
    std::ostringstream out;
    out << w << ' ' << h << ' ' << static_cast<int>(toByte(c.r)) << ' ' << static_cast<int>(toByte(c.g))
        << ' ' << static_cast<int>(toByte(c.b));
    return out.str();
}

TEST(DdsWriter, TwoDimensionalTextureWithItsMipChain) {
    std::vector<Image> levels = mipChain(Image(64, 32, 1, faceColour(2)));
    std::vector<std::uint8_t> bytes = ddsTexture(levels);
    EXPECT_EQ(levels.size(), 7u); // 64x32 down to 1x1
    EXPECT_EQ(headerWord(bytes, 28), 7u);
    std::size_t pixels = 0;
    for (const Image& l : levels) {
        pixels += l.pixels.size();
    }
    EXPECT_EQ(bytes.size(), 128 + 4 * pixels);
    EXPECT_EQ(frames("mips.dds", bytes), std::vector<std::string>{expectedLine(64, 32, 2)});
}

TEST(DdsWriter, CubeMapHasSixFacesInOrderEachWithItsMips) {
    std::vector<std::vector<Image>> faces;
    for (int i = 0; i < 6; ++i) {
        faces.push_back(mipChain(Image(16, 16, 1, faceColour(i))));
    }
    std::vector<std::uint8_t> bytes = ddsCube(faces);
    EXPECT_EQ(headerWord(bytes, 28), 5u);
    EXPECT_EQ(headerWord(bytes, 112), 0xFE00u); // cube map with all six faces
    EXPECT_EQ(bytes.size(), 128u + 6 * 4 * (256 + 64 + 16 + 4 + 1));
    std::vector<std::string> expected;
    for (int i = 0; i < 6; ++i) {
        expected.push_back(expectedLine(16, 16, i));
    }
    EXPECT_EQ(frames("faces.c.dds", bytes), expected);
}

Image slices(int width, int height, int depth) {
    Image volume(width, height, depth);
    for (int z = 0; z < depth; ++z) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                volume.at(x, y, z) = faceColour(z);
            }
        }
    }
    return volume;
}

TEST(DdsWriter, VolumeTextureHasItsSlicesInDepthOrder) {
    std::vector<std::uint8_t> bytes = ddsVolume({slices(8, 4, 4)});
    EXPECT_EQ(headerWord(bytes, 24), 4u);         // depth
    EXPECT_EQ(headerWord(bytes, 112), 0x200000u); // volume
    std::vector<std::string> expected;
    for (int z = 0; z < 4; ++z) {
        expected.push_back(expectedLine(8, 4, z));
    }
    EXPECT_EQ(frames("slices.3.dds", bytes), expected);
}

TEST(DdsWriter, VolumeMipLevelsHalveInDepthToo) {
    std::vector<Image> levels = mipChain(slices(8, 4, 4));
    ASSERT_EQ(levels.size(), 4u); // 8x4x4, 4x2x2, 2x1x1, 1x1x1
    EXPECT_EQ(levels[1].depth, 2);
    EXPECT_EQ(levels[2].depth, 1);
    std::vector<std::uint8_t> bytes = ddsVolume(levels);
    EXPECT_EQ(headerWord(bytes, 24), 4u); // depth
    EXPECT_EQ(headerWord(bytes, 28), 4u); // mip levels
    EXPECT_EQ(bytes.size(), 128u + 4 * (128 + 16 + 2 + 1));
    // Level 1 begins right after the 128 pixels of level 0; its first slice averages slices 0, 1.
    Colour a = faceColour(0), b = faceColour(1);
    std::size_t level1 = 128 + 4 * 128;
    EXPECT_EQ(bytes[level1 + 2], toByte((a.r + b.r) / 2));
    EXPECT_EQ(bytes[level1 + 1], toByte((a.g + b.g) / 2));
}

TEST(MipChain, EachLevelAveragesTheBlockBelowIt) {
    Image image(2, 2);
    image.at(0, 0) = {1, 0, 0, 1};
    image.at(1, 0) = {0, 1, 0, 1};
    image.at(0, 1) = {0, 0, 1, 1};
    image.at(1, 1) = {1, 1, 1, 0};
    std::vector<Image> chain = mipChain(image);
    ASSERT_EQ(chain.size(), 2u);
    const Colour& c = chain[1].at(0, 0);
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.b, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.75f);
}

} // namespace
