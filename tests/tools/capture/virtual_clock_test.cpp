/*
 * Checks the clock that replaces the Windows time functions when frames are rendered at set times.
 * Tests set it in nanoseconds, advance it by hand and read it back through the ordinary calls, and
 * last through the show's timer. The clock is shared by the whole process, so the fixture puts the
 * real one back after each test.
 */
#include <win32_virtual_clock.h>
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/demo_timer.h"

namespace {

struct VirtualClockTest : testing::Test {
    ~VirtualClockTest() override { win32port::useRealClock(); }
};

LONGLONG counter() {
    LARGE_INTEGER value{};
    QueryPerformanceCounter(&value);
    return value.QuadPart;
}

TEST_F(VirtualClockTest, CountersReadTheTimeSetAndMoveOnlyWhenAdvanced) {
    win32port::useVirtualClock(5'000'000'000);
    EXPECT_TRUE(win32port::virtualClockInUse());
    EXPECT_EQ(counter(), 5'000'000'000);
    Sleep(20);
    // Sleep returns without moving virtual time.
    EXPECT_EQ(counter(), 5'000'000'000);
    EXPECT_EQ(GetTickCount(), 5000u);
    win32port::advanceVirtualClock(33'333'333);
    EXPECT_EQ(counter(), 5'033'333'333);
    // Milliseconds are cut, not rounded: 5,033,333,333 ns read as 5033.
    EXPECT_EQ(GetTickCount(), 5033u);
    win32port::advanceVirtualClock(-1'000'000'000);
    // A negative step is ignored, so time cannot run backwards.
    EXPECT_EQ(counter(), 5'033'333'333);
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    // At this frequency one count is one nanosecond.
    EXPECT_EQ(frequency.QuadPart, 1'000'000'000);
}

TEST_F(VirtualClockTest, RealClockResumesAndAdvancingItIsIgnored) {
    win32port::useVirtualClock(0);
    win32port::useRealClock();
    EXPECT_FALSE(win32port::virtualClockInUse());
    win32port::advanceVirtualClock(1'000'000'000);
    const LONGLONG before = counter();
    Sleep(5);
    // The real counter uses nanoseconds too: 5 ms are 5,000,000 counts.
    EXPECT_GE(counter() - before, 5'000'000);
    win32port::useVirtualClock(0);
    EXPECT_EQ(counter(), 0);
}

// The show's clock runs on the virtual one: frame times are exactly what the capture tool sets.
TEST_F(VirtualClockTest, DemoTimerFollowsTheVirtualClock) {
    win32port::useVirtualClock(1'000'000'000);
    DemoTimer timer(4.0f);
    timer.start(128.0f);
    timer.tick();
    EXPECT_FLOAT_EQ(timer.beats(), 4.0f);
    win32port::advanceVirtualClock(468'750'000); // one beat at 128 beats per minute
    timer.tick();
    EXPECT_FLOAT_EQ(timer.beats(), 5.0f);
    EXPECT_FLOAT_EQ(timer.deltaBeats(), 1.0f);
    EXPECT_FLOAT_EQ(timer.deltaSeconds(), 0.46875f);
}

} // namespace
