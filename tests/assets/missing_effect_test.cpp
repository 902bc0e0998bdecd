/*
 * Expects start-up to stop with code 6 and "Util" as error text.
 */
#include "started_app.h"

#include <gtest/gtest.h>

TEST(StartupWithoutItsEffect, FailsAtTheSharedUtilitiesWithCode6) {
    StartedApp started;
    EXPECT_EQ(started.initCode, 6);
    EXPECT_EQ(started.app->lastErrorText(), L"Util");
}
