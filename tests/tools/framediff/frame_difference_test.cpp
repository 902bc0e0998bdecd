// The figures the golden frames are judged by, on small pictures whose differences are known.

#include "frame_difference.h"

#include <gtest/gtest.h>

#include <random>

namespace {

Picture filled(int width, int height, std::uint8_t grey) {
    Picture picture(width, height);
    // Bytes run red, green, blue, alpha, so every fourth one is alpha and stays opaque.
    for (std::size_t i = 0; i < picture.rgba.size(); ++i)
        picture.rgba[i] = (i % 4 == 3) ? 255 : grey;
    return picture;
}

Picture noise(int width, int height, unsigned seed) {
    Picture picture(width, height);
    // A fixed seed gives the same picture on every run, so the similarity limits below cannot fail
    // by chance.
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < picture.rgba.size(); ++i)
        picture.rgba[i] = (i % 4 == 3) ? 255 : std::uint8_t(random() & 0xff);
    return picture;
}

TEST(FrameDifference, MeasuresTheMeanTheLargestAndTheStructure) {
    const Picture reference = noise(32, 24, 1);
    const FrameDifference same = measureDifference(reference, reference);
    EXPECT_EQ(same.meanChannel, 0.0);
    EXPECT_EQ(same.largestChannel, 0);
    EXPECT_DOUBLE_EQ(same.similarity, 1.0);

    Picture onePixel = reference;
    // Flipping the top bit moves the value by exactly 128, up or down, whatever the noise put
    // there.
    onePixel.pixel(5, 7)[1] = std::uint8_t(onePixel.pixel(5, 7)[1] ^ 0x80);
    const FrameDifference spot = measureDifference(reference, onePixel);
    // The mean runs over the three colour channels only: 128 / 2304, about 0.056.
    EXPECT_DOUBLE_EQ(spot.meanChannel, 128.0 / (32 * 24 * 3));
    EXPECT_EQ(spot.largestChannel, 128);
    EXPECT_LT(spot.similarity, 1.0);
    EXPECT_GT(spot.similarity, 0.95) << "one pixel in 768 keeps most of the structure";

    Picture alphaOnly = reference;
    alphaOnly.pixel(3, 3)[3] = 0;
    EXPECT_EQ(measureDifference(reference, alphaOnly).largestChannel, 0) << "alpha is not compared";

    EXPECT_LT(measureDifference(reference, noise(32, 24, 2)).similarity, 0.1) << "unrelated pictures";
    EXPECT_LT(measureDifference(reference, filled(32, 24, 128)).similarity, 0.1) << "structure lost";
}

TEST(FrameDifference, ToleranceBoundsEachFigure) {
    const FrameTolerance tolerance{0.5, 48, 0.985};
    const struct {
        // The limits are inclusive: the second row sits exactly on all three and passes. Each
        // failing row breaks a single figure, so no check can hide behind another.
        FrameDifference difference;
        bool passes;
    } cases[] = {
        {{0.0, 0, 1.0}, true},   {{0.5, 48, 0.985}, true}, {{0.51, 0, 1.0}, false},
        {{0.0, 49, 1.0}, false}, {{0.0, 0, 0.984}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withinTolerance(c.difference, tolerance), c.passes)
            << c.difference.meanChannel << " " << c.difference.largestChannel << " "
            << c.difference.similarity;
}

TEST(FrameDifference, PictureOfDifferencesShowsBothFramesAndWhereTheyDiffer) {
    const Picture reference = filled(4, 2, 100);
    Picture frame = reference;
    frame.pixel(1, 1)[2] = 101;
    const Picture sheet = differencePicture(reference, frame);
    // Three panels of width 4 side by side: pixel x of the frame shows up at x, 4 + x and 8 + x,
    // so the changed pixel (1, 1) is looked up at 1, 5 and 9.
    ASSERT_EQ(sheet.width, 12);
    ASSERT_EQ(sheet.height, 2);
    EXPECT_EQ(sheet.pixel(1, 1)[2], 100) << "the reference on the left";
    EXPECT_EQ(sheet.pixel(5, 1)[2], 101) << "the new frame in the middle";
    // A difference of 1 comes out as 8, in the channel that changed.
    EXPECT_EQ(sheet.pixel(9, 1)[2], 8) << "the difference amplified";
    // Only blue changed, yet red is lifted to at least 64, so that even the smallest difference
    // can be seen.
    EXPECT_GE(sheet.pixel(9, 1)[0], 64) << "a changed pixel is never black";
    EXPECT_EQ(sheet.pixel(8, 0)[0], 0) << "an unchanged pixel is black";
}

} // namespace
