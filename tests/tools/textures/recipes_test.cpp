// The staged textures the show requests, read back by ImageMagick, and the recipes' promise of
// the same bytes on every run.

#include "run_command.h"

#include "textures/procedural.h"
#include "textures/recipe.h"

#include "test_names.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace textures;
using tools_test::runCommand;
using tools_test::shellQuoted;

std::string staged(const std::string& member) {
    return std::string(VOSTRA_ASSET_STAGING_DIR) + "/" + member;
}

// The format is quoted for the shell, so its spaces, brackets and braces reach identify as one
// argument. A failed run is reported by EXPECT, which doesn't stop the test, so the caller still
// gets whatever output there was.
std::string identify(const std::string& format, const std::string& path) {
    auto result = runCommand("identify -format " + shellQuoted(format) + " " + shellQuoted(path));
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return result.output;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct StagedTexture {
    const char* member;
    const char* program; // the recipe's program, to run again
    const char* shape;   // what identify reports for the first frame: format, size, frames
};

// Each row is run by both StagedTextureTest cases, so a new row needs its staged file and the
// program that writes it.
const StagedTexture stagedTextures[] = {
    {"random3dtexture.3.dds", VOSTRA_TEXTURE_PROGRAM_random3dtexture, "DDS 32x32 32"},
    {"tree.png", VOSTRA_TEXTURE_PROGRAM_tree, "PNG 256x256 1"},
    {"gradient-palo.png", VOSTRA_TEXTURE_PROGRAM_gradient_palo, "PNG 256x16 1"},
    {"transparency.png", VOSTRA_TEXTURE_PROGRAM_transparency, "PNG 128x128 1"},
};

class StagedTextureTest : public testing::TestWithParam<StagedTexture> {};

TEST_P(StagedTextureTest, ReadsBackWithItsSizeAndFrames) {
    // The escaped \\n reaches identify as a backslash and an n, which it prints as a line break
    // after each frame. The volume reports 32 frames and so several lines; the next step compares
    // only the first.
    std::string report = identify("%m %wx%h %n\\n", staged(GetParam().member));
    EXPECT_EQ(report.substr(0, report.find('\n')), GetParam().shape);
}

TEST_P(StagedTextureTest, RecipeWritesTheSameBytesAgain) {
    // The scratch file keeps the member's name because writeTexture refuses a name that doesn't
    // fit the texture's kind, as KindMustMatchTheFileName checks.
    tools_test::ScratchFile file(GetParam().member);
    const std::string& again = file.path();
    auto result = runCommand(shellQuoted(GetParam().program) + " " + shellQuoted(again));
    // ASSERT stops here on failure, since comparing the bytes of an unwritten file would only hide
    // the cause.
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(readFile(again), readFile(staged(GetParam().member)));
}

INSTANTIATE_TEST_SUITE_P(Show, StagedTextureTest, testing::ValuesIn(stagedTextures),
                         [](const auto& info) { return tools_test::testName(info.param.member); });

TEST(Transparency, IsAnOpaqueCentreFadingToNothingBeforeTheEdge) {
    std::string path = staged("transparency.png");
    EXPECT_EQ(identify("%[fx:int(255*p{64,64}.a)] %[fx:int(255*p{64,64}.r)]", path), "255 255");
    EXPECT_EQ(identify("%[fx:int(255*p{0,64}.a)] %[fx:int(255*p{0,0}.a)] %[fx:int(255*p{127,127}.a)]", path),
              "0 0 0");
    // Column 32 lies halfway between the left edge and the centre at 64, so its alpha must be
    // partial: neither gone nor full.
    EXPECT_EQ(identify("%[fx:p{32,64}.a > 0.1 && p{32,64}.a < 0.6]", path), "1");
}

TEST(GradientPalo, RunsFromBlackToWhiteHotAlongU) {
    std::string path = staged("gradient-palo.png");
    EXPECT_EQ(identify("%[fx:p{0,8}.r < 0.01 && p{0,8}.g < 0.01] %[fx:p{255,8}.r > 0.99 && p{255,8}.b > 0.9]",
                       path),
              "1 1");
    // Halfway along the strip the order red, green, blue must hold, which a plain grey ramp would
    // fail.
    EXPECT_EQ(identify("%[fx:p{128,8}.r > p{128,8}.g && p{128,8}.g > p{128,8}.b]", path), "1");
}

TEST(Recipes, KindMustMatchTheFileName) {
    Texture png{Texture::Kind::Png, {Image(4, 4)}, false};
    EXPECT_NE(writeTexture(png, tools_test::ScratchFile("wrong.dds").path()).find("does not match"),
              std::string::npos);
    Texture cube{Texture::Kind::Cube, {Image(4, 4), Image(4, 4)}, false};
    EXPECT_NE(writeTexture(cube, tools_test::ScratchFile("few.c.dds").path()).find("needs 6"),
              std::string::npos);
    // Six faces pass the count check, so the 8x4 size is what gets this one refused.
    Texture flat{Texture::Kind::Cube, std::vector<Image>(6, Image(8, 4)), false};
    EXPECT_NE(writeTexture(flat, tools_test::ScratchFile("flat.c.dds").path()).find("not square"),
              std::string::npos);
    Texture volume{Texture::Kind::Volume, {Image(4, 4)}, false};
    EXPECT_NE(writeTexture(volume, tools_test::ScratchFile("thin.3.dds").path()).find("depth"),
              std::string::npos);
}

// The steps of 0.13 and 0.17 give 8 by 6 sample points. Adding 1 to a coordinate must give the
// same noise, within a small tolerance because x + 1 is rounded as a float.
TEST(Noise, TilesAndStaysInRangeAndFollowsItsSeed) {
    for (float x = 0; x < 1; x += 0.13f) {
        for (float y = 0; y < 1; y += 0.17f) {
            float v = valueNoise(9, x, y, 8);
            EXPECT_GE(v, 0);
            EXPECT_LE(v, 1);
            EXPECT_NEAR(v, valueNoise(9, x + 1, y, 8), 1e-5f);
            EXPECT_NEAR(valueNoise(9, x, y, 0.3f, 4), valueNoise(9, x, y + 1, 1.3f, 4), 1e-5f);
        }
    }
    Image a = whiteNoise(1, 8, 8), b = whiteNoise(1, 8, 8), c = whiteNoise(2, 8, 8);
    EXPECT_EQ(a.pixels[5].g, b.pixels[5].g);
    EXPECT_NE(a.pixels[5].g, c.pixels[5].g);
}

} // namespace

namespace {

// The sampled pixels fit cells two pixels wide: (2, 0) is one cell along and blue, while (2, 2) is
// one along and one down, so red again. The strip samples at (x + 0.5) / width: (0 + 0.5) / 4 is
// 0.125 and (3 + 0.5) / 4 is 0.875.
TEST(Patterns, CheckerAlternatesCellsAndGradientStripSamplesPixelCentres) {
    Image board = checker(8, 4, 2, {1, 0, 0, 1}, {0, 0, 1, 1});
    EXPECT_EQ(board.at(0, 0).r, 1);
    EXPECT_EQ(board.at(1, 1).r, 1);
    EXPECT_EQ(board.at(2, 0).b, 1);
    EXPECT_EQ(board.at(2, 2).r, 1);
    Gradient ramp{{{0, {0, 0, 0, 1}}, {1, {1, 1, 1, 1}}}};
    Image strip = gradientStrip(ramp, 4, 2);
    EXPECT_FLOAT_EQ(strip.at(0, 1).g, 0.125f);
    EXPECT_FLOAT_EQ(strip.at(3, 0).g, 0.875f);
    // Positions outside 0 to 1 take the colour of the nearest end stop.
    EXPECT_FLOAT_EQ(ramp(-1).r, 0);
    EXPECT_FLOAT_EQ(ramp(2).r, 1);
}

} // namespace
