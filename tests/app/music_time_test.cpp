/*
 * Feeds MusicTime made-up music positions, end flags and timer readings, and checks the show time
 * it returns while the stream plays and after it has ended.
 */
#include "app/music_time.h"

#include <gtest/gtest.h>

namespace {

// One frame: what the music and the timer say, and the show time expected.
struct Frame {
    float music;
    bool ended;
    float timer;
    float expected;
    const char* what;
};

TEST(MusicTime, FollowsTheMusicThenCarriesOnFromTheTimerWhereTheStreamStopped) {
    const Frame frames[] = {
        {1.875f, false, 1.875f, 1.875f, "the first frame: the seek point"},
        {5.0f, false, 5.3f, 5.0f, "playing: the position, whatever the timer says"},
        {6.2f, false, 6.6f, 6.2f, "a stalled output freezes the show with the position"},
        {6.25f, true, 6.7f, 6.25f, "the end is heard: the position, once more"},
        {6.25f, true, 7.7f, 7.25f, "then the timer's pace from there"},
        {0.0f, false, 8.7f, 8.25f, "once carried, the music no longer counts"},
        {6.25f, true, 202.45f, 202.0f, "so the show reaches its end beat"},
    };
    // One object takes all the rows in order, since later results rest on the row that first
    // reports the end: 6.25 + (7.7 − 6.7) = 7.25.
    MusicTime time;
    for (const Frame& frame : frames)
        EXPECT_FLOAT_EQ(time.seconds(frame.music, frame.ended, frame.timer), frame.expected) << frame.what;
}

TEST(MusicTime, AStreamThatNeverEndsIsThePositionThroughout) {
    MusicTime time;
    // The timer runs 3 s ahead, so any use of it would break the exact comparison.
    for (float s = 1.875f; s < 202.5f; s += 10.0f)
        EXPECT_EQ(time.seconds(s, false, s + 3.0f), s);
}

} // namespace
