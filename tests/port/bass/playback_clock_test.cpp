/*
 * Checks a clock that tells which stream frame is audible at a given time in nanoseconds. A
 * restart sets the base frame, each handed-over buffer adds a start time and a length, and a query
 * interpolates within the buffer playing then. Times are passed in as plain numbers, so nothing
 * waits.
 */
#include "playback_clock.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t ms = 1'000'000;

} // namespace

TEST(PlaybackClock, AdvancesWithTheAudibleBuffersAndStopsWhenTheyRunOut) {
    PlaybackClock clock(1000, 1000); // one frame a millisecond
    clock.restart(500);
    EXPECT_EQ(clock.heard(0), 500); // nothing handed over yet: the seek point
    clock.handedOver(10 * ms, 100);
    clock.handedOver(110 * ms, 100);
    struct Case {
        std::int64_t atMs;
        std::int64_t frame;
        const char* what;
    };
    const Case cases[] = {
        {5, 500, "first buffer not yet audible"},   {10, 500, "first buffer starts"},
        {60, 550, "half through the first buffer"}, {110, 600, "second buffer starts"},
        {209, 699, "end of the second buffer"},     {500, 700, "no more buffers: the position stands"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clock.heard(c.atMs * ms), c.frame) << c.what;
    }
}

TEST(PlaybackClock, LateBufferHoldsThePositionAndEarlyOneJumpsAhead) {
    PlaybackClock clock(1000, 1000);
    clock.restart(0);
    clock.handedOver(0, 100);
    clock.handedOver(150 * ms, 100); // the output stalled for 50 ms
    EXPECT_EQ(clock.heard(120 * ms), 100);
    // 160 ms is 10 ms into the second buffer, which starts at frame 100, hence 110.
    EXPECT_EQ(clock.heard(160 * ms), 110);
    clock.handedOver(240 * ms, 100); // early: the rest of the previous buffer is skipped
    // The previous buffer had reached only 100 + 90 = 190, but the new one begins at frame 200.
    EXPECT_EQ(clock.heard(240 * ms), 200);
}

TEST(PlaybackClock, RestartForgetsWhatWasHandedOver) {
    PlaybackClock clock(1000, 1000);
    clock.restart(0);
    clock.handedOver(0, 100);
    EXPECT_EQ(clock.heard(50 * ms), 50);
    clock.restart(3000);
    EXPECT_EQ(clock.heard(60 * ms), 3000);
    clock.handedOver(70 * ms, 100);
    EXPECT_EQ(clock.heard(80 * ms), 3010);
}

TEST(PlaybackClock, CountsInTheStreamsOwnRate) {
    PlaybackClock clock(44100, 22050);
    clock.restart(1000);
    clock.handedOver(0, 44100);
    // Buffer lengths count at the first rate, positions at the second: half a second is 22050
    // output frames but 11025 stream frames.
    EXPECT_EQ(clock.heard(500 * ms), 1000 + 11025);
}

TEST(PlaybackClock, KeepsCountingWhenMoreBuffersWaitThanItRecords) {
    PlaybackClock clock(1000, 1000);
    clock.restart(0);
    for (int i = 0; i < 20; ++i) {
        clock.handedOver((i * 100 + 1000) * ms, 100);
    }
    // Buffers 12 to 19 remain, and buffer 12 begins at frame 12 * 100 = 1200.
    EXPECT_EQ(clock.heard(0), 1200); // only the last eight buffers are known
    // The last buffer starts at 2900 ms with frame 1900, and 50 ms more gives 1950.
    EXPECT_EQ(clock.heard(2950 * ms), 1950);
}
