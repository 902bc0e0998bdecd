/*
 * Checks the order display modes are sorted into and which one is picked as the default. The sort
 * compares refresh rate first, then width, then height, and keeps equal modes. The default is the
 * index of the entry equal to the desktop mode in all four fields, or 0.
 */
#include "platform/display_mode_order.h"

#include <gtest/gtest.h>

namespace {

D3DDISPLAYMODE mode(UINT width, UINT height, UINT refresh) {
    return {width, height, refresh, D3DFMT_X8R8G8B8};
}

// D3DDISPLAYMODE has no equality operator, so the fields are compared one by one.
bool same(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
    return a.Width == b.Width && a.Height == b.Height && a.RefreshRate == b.RefreshRate &&
           a.Format == b.Format;
}

} // namespace

TEST(DisplayModeOrder, SortsByRefreshThenWidthThenHeightKeepingDuplicates) {
    std::vector<D3DDISPLAYMODE> modes = {mode(1920, 1080, 60), mode(800, 600, 75),  mode(1280, 720, 60),
                                         mode(1280, 1024, 60), mode(1280, 720, 60), mode(640, 480, 75)};
    sortDisplayModes(modes);
    const std::vector<D3DDISPLAYMODE> expected = {mode(1280, 720, 60),  mode(1280, 720, 60),
                                                  mode(1280, 1024, 60), mode(1920, 1080, 60),
                                                  mode(640, 480, 75),   mode(800, 600, 75)};
    ASSERT_EQ(modes.size(), expected.size());
    for (std::size_t i = 0; i < modes.size(); ++i)
        EXPECT_TRUE(same(modes[i], expected[i])) << "at " << i;
}

TEST(DisplayModeOrder, DefaultIsTheDesktopModeOrTheFirstEntry) {
    const std::vector<D3DDISPLAYMODE> modes = {mode(1280, 720, 50), mode(1920, 1080, 50),
                                               mode(1920, 1080, 60)};
    EXPECT_EQ(defaultModeIndex(modes, mode(1920, 1080, 60)), 2u);
    // Size and format match two entries, but 144 Hz matches none, so the choice falls back to
    // index 0.
    EXPECT_EQ(defaultModeIndex(modes, mode(1920, 1080, 144)), 0u) << "refresh rate not enumerated";
    D3DDISPLAYMODE otherFormat = mode(1280, 720, 50);
    otherFormat.Format = D3DFMT_A8R8G8B8;
    EXPECT_EQ(defaultModeIndex(modes, otherFormat), 0u);
    // An empty list gives 0 as well, an index its caller cannot use.
    EXPECT_EQ(defaultModeIndex({}, mode(1920, 1080, 60)), 0u);
}
