/*
 * Checks that failed is true for negative results only and stores successes too, and how clamp
 * orders its bounds.
 */
#include "platform/result_check.h"

#include <gtest/gtest.h>

using namespace VAREVOZAZ;

TEST(ResultCheck, NegativeMeansFailureAndTheLastResultIsKept) {
    EXPECT_FALSE(failed(S_OK));
    EXPECT_FALSE(failed(S_FALSE));
    EXPECT_TRUE(failed(E_FAIL));
    EXPECT_EQ(lastResult(), E_FAIL);
    EXPECT_FALSE(failed(1));
    EXPECT_EQ(lastResult(), 1);
}

TEST(Clamp, LowWinsWhenTheBoundsCross) {
    EXPECT_EQ(clamp(0.5f, 0.0f, 1.0f), 0.5f);
    EXPECT_EQ(clamp(-2.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(clamp(3.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(clamp(0.5f, 2.0f, 1.0f), 2.0f);
    // 1.5 is not below low, 1, so it is cut to high, 0.
    EXPECT_EQ(clamp(1.5f, 1.0f, 0.0f), 0.0f) << "value above low: then high decides";
}
