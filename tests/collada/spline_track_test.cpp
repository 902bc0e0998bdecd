#include "collada/bezier.h"
#include "collada/spline_track.h"

#include <gtest/gtest.h>

namespace {

D3DXVECTOR3 at(SplineTrack& track, float time) {
    D3DXVECTOR3 out;
    EXPECT_EQ(track.evaluate(&out, time), &out);
    return out;
}

SplineTrack twoKeyTrack(float x0, float x1, float tangent) {
    SplineTrack track;
    track.addKey(0.0f, x0, 0.0f, 0.0f, tangent, 0.0f, 0.0f);
    track.addKey(1000.0f, x1, 0.0f, 0.0f, tangent, 0.0f, 0.0f);
    track.finish();
    return track;
}

} // namespace

// The frame director's far depth: keys 0: 140 and 1000: 500 with zero handles ease from key to key.
TEST(SplineTrack, FarDepthEasesBetweenItsKeys) {
    SplineTrack farDepth = twoKeyTrack(140.0f, 500.0f, 0.0f);
    const float u = 0.432f;
    EXPECT_NEAR(at(farDepth, 432.0f).x, 140.0f + 360.0f * (3 * u * u - 2 * u * u * u), 1e-3f);
    EXPECT_NEAR(at(farDepth, 432.0f).x, 283.5f, 0.05f);
    EXPECT_EQ(at(farDepth, 0.0f).x, 140.0f);
    EXPECT_NEAR(at(farDepth, 500.0f).x, 320.0f, 1e-3f);
    EXPECT_EQ(at(farDepth, 1000.0f).x, 500.0f);
    EXPECT_EQ(at(farDepth, 4000.0f).x, 500.0f);
    EXPECT_EQ(at(farDepth, 432.0f).y, 0.0f);
    SplineTrack constant = twoKeyTrack(1.0f, 1.0f, 0.0f);
    for (float beat : {0.0f, 17.5f, 432.0f, 999.0f})
        EXPECT_EQ(at(constant, beat).x, 1.0f) << beat;
}

TEST(SplineTrack, AtAndAfterTheLastKeyItHoldsItsPointAndBeforeTheFirstItExtrapolates) {
    SplineTrack track;
    track.addKey(0.0f, 1.0f, 2.0f, 3.0f, 1.0f, 0.0f, 0.0f);
    track.addKey(10.0f, 5.0f, 6.0f, 7.0f, 1.0f, 0.0f, 0.0f);
    track.finish();
    const D3DXVECTOR3 last = at(track, 10.0f);
    EXPECT_EQ(last.x, 5.0f);
    EXPECT_EQ(last.z, 7.0f);
    EXPECT_EQ(at(track, 25.0f).y, 6.0f);
    EXPECT_EQ(track.cursor, 1);
    // Before the first key the first segment is extended with a negative parameter.
    const D3DXVECTOR3 before = at(track, -5.0f);
    EXPECT_FLOAT_EQ(before.x, bezierValue(1.0f, 2.0f, 4.0f, 5.0f, -0.5f));
    EXPECT_FLOAT_EQ(before.y, bezierValue(2.0f, 2.0f, 6.0f, 6.0f, -0.5f));
    EXPECT_EQ(track.cursor, 0);
}

TEST(SplineTrack, FinishTurnsIncomingHandlesAgainstTheKeysOwnTangent) {
    SplineTrack track;
    track.addKey(0.0f, 0.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f);
    track.addKey(10.0f, 10.0f, 0.0f, 0.0f, 0.0f, 3.0f, 0.0f);
    track.addKey(20.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(track.keys[1].inHandle.y, -3.0f);
    track.finish();
    EXPECT_EQ(track.keys[0].inHandle.x, -2.0f); // the first key keeps its own
    EXPECT_EQ(track.keys[1].inHandle.x, 10.0f); // along −(0, 1, 0) with the length 2 of key 0's tangent
    EXPECT_EQ(track.keys[1].inHandle.y, -2.0f);
    EXPECT_EQ(track.keys[1].outHandle.y, 3.0f); // out handles stay
    EXPECT_EQ(track.keys[2].inHandle.x, 0.0f);  // a zero tangent gives a zero handle
    EXPECT_EQ(track.keys[2].inHandle.y, 0.0f);
    EXPECT_EQ(track.keyCount, 3);
}

// Keys are walked in the order added: a repeated beat jumps to its last key, a step back in time
// starts a segment from the earlier beat.
TEST(SplineTrack, RepeatedBeatsAndStepsBackFollowTheListOrder) {
    SplineTrack track;
    track.addKey(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    track.addKey(8.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    track.addKey(8.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    track.addKey(12.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    track.addKey(10.0f, 4.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    track.addKey(20.0f, 8.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    track.finish();
    EXPECT_EQ(at(track, 7.0f).x, 0.0f);
    EXPECT_EQ(at(track, 8.0f).x, 1.0f);
    EXPECT_EQ(track.cursor, 2);
    EXPECT_FLOAT_EQ(at(track, 10.0f).x, 0.5f); // halfway from 1 to 0
    // At 13 the walk passes 12 and the earlier 10: the segment 10 → 20 at u = 0.3.
    EXPECT_FLOAT_EQ(at(track, 13.0f).x, bezierValue(4.0f, 4.0f, 8.0f, 8.0f, 0.3f));
    EXPECT_EQ(track.cursor, 4);
}

TEST(SplineTrack, DegenerateTracks) {
    SplineTrack empty;
    EXPECT_EQ(at(empty, 3.0f).x, 0.0f);
    SplineTrack single;
    single.addKey(0.0f, 7.0f, 7.0f, 7.0f, 0.0f, 0.0f, 0.0f);
    single.finish();
    EXPECT_EQ(at(single, 0.0f).x, 0.0f);
    // A first segment of no length met before it: its first point rather than a division by zero.
    SplineTrack instant;
    instant.addKey(5.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    instant.addKey(5.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    instant.finish();
    EXPECT_EQ(at(instant, 0.0f).x, 1.0f);
    EXPECT_EQ(at(instant, 5.0f).x, 2.0f);
}
