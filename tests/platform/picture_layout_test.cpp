/*
 * Compares the computed picture size and placement with a table of display modes.
 */
#include "platform/picture_layout.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
    std::uint32_t modeWidth, modeHeight;
    std::uint32_t pictureWidth, pictureHeight;
    RECT rect;
    const char* what;
};

// For 1280 by 1024 the picture is 1280 · 9 / 16 = 720 high, with bars of (1024 − 720) / 2 = 152,
// so it ends at 872. For 1680 by 1050 the 105 spare rows halve to 52 above and 52 below, which
// leaves 946 rows for a picture of 945.
const LayoutCase layoutCases[] = {
    {1920, 1080, 1920, 1080, {0, 0, 1920, 1080}, "exactly 16:9: no bars"},
    {1280, 1024, 1280, 720, {0, 152, 1280, 872}, "taller: bars above and below"},
    {1680, 1050, 1680, 945, {0, 52, 1680, 998}, "odd bar: the rectangle is one row taller"},
    {2560, 1080, 1920, 1080, {320, 0, 2240, 1080}, "wider: bars left and right"},
    {1366, 768, 1365, 768, {0, 0, 1366, 768}, "almost 16:9: one column to spare"},
    {640, 480, 640, 360, {0, 60, 640, 420}, "4:3"},
};

} // namespace

TEST(PictureLayout, FitsTheSixteenByNinePictureWithBars) {
    for (const LayoutCase& c : layoutCases) {
        SCOPED_TRACE(c.what);
        const PictureLayout layout = computePictureLayout(c.modeWidth, c.modeHeight);
        EXPECT_EQ(layout.width, c.pictureWidth);
        EXPECT_EQ(layout.height, c.pictureHeight);
        EXPECT_EQ(layout.rect.left, c.rect.left);
        EXPECT_EQ(layout.rect.top, c.rect.top);
        EXPECT_EQ(layout.rect.right, c.rect.right);
        EXPECT_EQ(layout.rect.bottom, c.rect.bottom);
    }
}
