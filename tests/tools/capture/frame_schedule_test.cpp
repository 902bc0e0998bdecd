#include "frame_schedule.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::int64_t> times(const std::vector<ScheduledFrame>& frames) {
    std::vector<std::int64_t> result;
    for (const ScheduledFrame& frame : frames)
        result.push_back(frame.nanoseconds);
    return result;
}

TEST(FrameSchedule, FillsAtTheFrameRateAndKeepsFramesExactlyOnTheirTimes) {
    const auto frames = scheduleFrames({100'000'000, 250'000'000}, 20);
    EXPECT_EQ(times(frames),
              (std::vector<std::int64_t>{0, 50'000'000, 100'000'000, 150'000'000, 200'000'000, 250'000'000}));
    EXPECT_EQ(frames[2].keep, 0);
    EXPECT_EQ(frames[5].keep, 1);
    for (int i : {0, 1, 3, 4})
        EXPECT_EQ(frames[std::size_t(i)].keep, -1);
}

TEST(FrameSchedule, NoFrameCloserThanHalfAStepBeforeAKeptOne) {
    const auto frames = scheduleFrames({70'000'000}, 20);
    EXPECT_EQ(times(frames), (std::vector<std::int64_t>{0, 70'000'000}));
    EXPECT_EQ(scheduleFrames({0}, 30).size(), 1u);
    EXPECT_EQ(scheduleFrames({0}, 30)[0].keep, 0);
}

// A video's frames lie on the frame grid from the first kept one: rounding adds no frames between.
TEST(FrameSchedule, VideoGridFromAnOffsetHasOnlyWarmUpAndKeptFrames) {
    std::vector<std::int64_t> kept;
    const std::int64_t first = 1'875'000'000;
    for (std::int64_t k = 0; k < 300; ++k)
        kept.push_back(first + framesToNanoseconds(k, 30));
    const auto frames = scheduleFrames(kept, 30);
    // Warm-up frames 0 … 55; frame 56 (1.867 s) would lie within half a step of the first kept one.
    EXPECT_EQ(frames.size(), 56u + 300u);
    EXPECT_EQ(frames.back().nanoseconds, first + 9'966'666'667);
    EXPECT_EQ(frames.back().keep, 299);
    EXPECT_EQ(framesToNanoseconds(1, 30), 33'333'333);
    EXPECT_EQ(framesToNanoseconds(2, 30), 66'666'667);
}

} // namespace
