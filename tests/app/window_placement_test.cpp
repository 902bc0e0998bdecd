/*
 * Checks the size and position computed for the show window from the picture size, the frame
 * metrics and the screen area, windowed and fullscreen.
 */
#include "app/window_placement.h"

#include <gtest/gtest.h>

TEST(WindowPlacement, WindowedAddsFrameAndCaptionAndCentres) {
    const WindowMetrics metrics{4, 4, 20, 1920, 1060};
    const WindowPlacement place = placeShowWindow(1280, 720, false, metrics);
    // The frame counts on both sides: 1280 + 2 · 4 = 1288, and 720 + 2 · 4 + 20 = 748.
    EXPECT_EQ(place.width, 1288);
    EXPECT_EQ(place.height, 748);
    EXPECT_EQ(place.x, (1920 - 1288) / 2);
    EXPECT_EQ(place.y, (1060 - 748) / 2);
}

TEST(WindowPlacement, LargerThanTheScreenGoesNegativeTruncatingTowardZero) {
    const WindowMetrics metrics{4, 4, 20, 1280, 1001};
    const WindowPlacement place = placeShowWindow(1920, 1080, false, metrics);
    EXPECT_EQ(place.x, -324); // (1280 − 1928) / 2
    // Rounding down, as an arithmetic shift would, gives −54 instead.
    EXPECT_EQ(place.y, -53);  // (1001 − 1108) / 2 = −53.5, truncated toward zero
}

TEST(WindowPlacement, FullscreenIsTheModeAtTheOrigin) {
    // The metrics have no influence here.
    const WindowPlacement place = placeShowWindow(1680, 1050, true, {4, 4, 20, 1920, 1060});
    EXPECT_EQ(place.x, 0);
    EXPECT_EQ(place.y, 0);
    EXPECT_EQ(place.width, 1680);
    EXPECT_EQ(place.height, 1050);
}
