// The start-up over an archive that lacks one of the post effects; the archive linked in decides
// which, and POST_FAILURE_CODE and POST_FAILURE_TEXT say what the start-up must report.

#include "tests/assets/started_app.h"

#include <gtest/gtest.h>

TEST(StartupWithoutAPostEffect, StopsWithTheEffectsCode) {
    StartedApp started;
    EXPECT_EQ(started.initCode, POST_FAILURE_CODE);
    EXPECT_EQ(started.app->lastErrorText(), POST_FAILURE_TEXT);
}
