#include "frame_schedule.h"
#include "seek_plan.h"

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
    for (int i : {0, 1, 3, 4}) {
        EXPECT_EQ(frames[std::size_t(i)].keep, -1);
        EXPECT_FALSE(frames[std::size_t(i)].drawn) << "frame " << i;
    }
    EXPECT_TRUE(frames[2].drawn);
    EXPECT_TRUE(frames[5].drawn);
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

// Parts change at beats 10 and 10.5 (a span shorter than a frame at 4 fps, 0.533 beats) and at 12.2.
std::uint32_t threeChanges(float beat) {
    return beat < 10.0f ? 1u : beat < 10.5f ? 2u : beat < 12.2f ? 4u : 8u;
}

TEST(SeekPlan, DrawsTheLastFrameBeforeEveryChangeOfParts) {
    EXPECT_DOUBLE_EQ(beatAtNanoseconds(0), 4.0);
    EXPECT_DOUBLE_EQ(beatAtNanoseconds(1'875'000'000), 8.0);
    // 4 fps from beat 4: frame k at beat 4 + 0.5333 k; kept the frame at 4.5 s (beat 13.6).
    auto frames = scheduleFrames({4'500'000'000}, 4);
    ASSERT_EQ(frames.size(), 19u);
    markHandOffFrames(frames, threeChanges);
    std::vector<std::size_t> drawn;
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (frames[i].drawn)
            drawn.push_back(i);
    // Frame 11 (beat 9.87) is the last of part 1; frame 12 (10.4) the only one of part 2 and the
    // last before 10.5; frame 15 (12.0) the last before 12.2; frame 18 is kept.
    EXPECT_EQ(drawn, (std::vector<std::size_t>{11, 12, 15, 18}));
}

// The margin draws both frames around a change that falls within rounding of a frame's beat.
TEST(SeekPlan, AChangeOnAFramesBeatDrawsTheFrameBeforeAndThatFrame) {
    auto frames = scheduleFrames({3'000'000'000}, 4); // frame 3 at 0.75 s: beat 5.6 exactly
    markHandOffFrames(frames, [](float beat) { return beat < 5.6f ? 1u : 2u; });
    EXPECT_TRUE(frames[2].drawn);
    EXPECT_TRUE(frames[3].drawn);
    EXPECT_FALSE(frames[1].drawn);
    EXPECT_FALSE(frames[4].drawn);
}

} // namespace
