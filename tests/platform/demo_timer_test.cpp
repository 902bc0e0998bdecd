/*
 * Starts the timer at 128 beats a minute and compares its seconds, beats and deltas with each
 * other and with real sleeps.
 */
#include "platform/demo_timer.h"

#include <windows.h>

#include <gtest/gtest.h>

TEST(DemoTimer, FirstTickReadsTheOffsetInBeats) {
    DemoTimer timer(4.0f);
    timer.start(128.0f);
    Sleep(20); // the time before the first tick does not count
    timer.tick();
    // Four beats at 128 a minute last 4 · 60 / 128 = 1.875 seconds.
    EXPECT_NEAR(timer.seconds(), 1.875f, 0.002f);
    EXPECT_NEAR(timer.beats(), 4.0f, 0.004f);
    EXPECT_LT(timer.deltaSeconds(), 0.002f) << "the first delta spans two counter reads only";
}

TEST(DemoTimer, AdvancesAt128Over60BeatsPerCounterSecond) {
    DemoTimer timer(0.0f);
    timer.start(128.0f);
    timer.tick();
    const float before = timer.beats();
    Sleep(150);
    timer.tick();
    const float elapsedBeats = timer.beats() - before;
    // Dividing by the timer's own delta cancels how long the sleep really took.
    EXPECT_NEAR(elapsedBeats / timer.deltaSeconds(), 128.0f / 60.0f, 1e-3f);
    EXPECT_FLOAT_EQ(timer.deltaBeats(), timer.deltaSeconds() * (128.0f / 60.0f));
    EXPECT_GE(timer.deltaSeconds(), 0.15f);
}
