// The post-processing script: the flash and depth-of-field tables at their window edges, and the
// tracks' keys as the composite reads them.

#include "app/director_script.h"

#include <gtest/gtest.h>

namespace {

// Samples the script's tables and tracks at chosen beats and compares them with expected values.
// The flash cases are written in absolute beats and lose this base before the call, the
// depth-of-field cases are local already, and the tracks are read at the beat as written.
constexpr float scriptBaseBeat = 8.0f;

// Turns evaluate's out-parameter into a return value, so a test can read one component in place.
D3DXVECTOR3 at(SplineTrack& track, float beat) {
    D3DXVECTOR3 value;
    track.evaluate(&value, beat);
    return value;
}

} // namespace

TEST(FlashTable, EachFlashStartsAtMinusSevenAndEasesBackByItsEnd) {
    // Outside a flash the vector rests at y = 10 and z = 3.2, as just before 56 and at 56.25.
    // Halfway through that flash y is (−7 + 10) / 2 = 1.5. The one at 248 starts lower, at −24,
    // and has likewise risen by 8.5 after a quarter beat.
    const struct {
        float absoluteBeat;
        D3DXVECTOR4 expected;
    } cases[] = {
        {56.0f, {0.0f, -7.0f, 5.3f, 0.075f}},   {56.125f, {0.0f, 1.5f, 5.3f, 0.075f}},
        {56.25f, {0.0f, 10.0f, 3.2f, 0.075f}},  {55.99f, {0.0f, 10.0f, 3.2f, 0.075f}},
        {248.0f, {0.0f, -24.0f, 2.7f, 0.075f}}, {248.25f, {0.0f, -15.5f, 2.7f, 0.075f}},
        {248.5f, {0.0f, 10.0f, 3.2f, 0.075f}},  {84.0f, {0.0f, -7.0f, 2.3f, 0.075f}},
        {352.0f, {0.0f, -7.0f, 1.7f, 0.025f}},  {300.5f, {0.0f, 1.5f, 2.7f, 0.075f}},
        {360.75f, {0.0f, 10.0f, 3.2f, 0.075f}}, {4.0f, {0.0f, 10.0f, 3.2f, 0.075f}},
    };
    for (const auto& c : cases) {
        const D3DXVECTOR4 v = flashVector(c.absoluteBeat - scriptBaseBeat);
        EXPECT_EQ(v.x, 0.0f) << c.absoluteBeat;
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f) << c.absoluteBeat;
        EXPECT_FLOAT_EQ(v.z, c.expected.z) << c.absoluteBeat;
        EXPECT_FLOAT_EQ(v.w, c.expected.w) << c.absoluteBeat;
    }
    // Fits a straight rise over 360 to 360.75: 0.3 of 0.75 beats is 0.4 of the way, and −7 + 0.4 ×
    // 17 = −0.2.
    const D3DXVECTOR4 last = flashVector(360.3f - scriptBaseBeat);
    EXPECT_NEAR(last.y, -0.2f, 1e-3f);
    EXPECT_FLOAT_EQ(last.z, 6.7f);
    EXPECT_FLOAT_EQ(last.w, 0.01f);
}

TEST(DepthOfFieldTable, FollowsTheLocalBeat) {
    // Beats 63.9 and 64 sit on either side of a jump from 0.4 to 0.8. Between 211 and 222 the
    // power follows the schedule's cuts: 0.8 in the spans of Part54, 0.6 in those of Part52.
    const struct {
        float localBeat, power;
    } cases[] = {
        {-4.0f, 0.8f},  {0.0f, 0.8f},   {12.0f, 0.6f},   {24.0f, 0.4f},  {63.9f, 0.4f},  {64.0f, 0.8f},
        {160.0f, 0.6f}, {211.0f, 0.8f}, {213.0f, 0.6f},  {219.0f, 0.8f}, {222.0f, 0.6f}, {224.0f, 0.8f},
        {256.0f, 0.4f}, {296.0f, 0.4f}, {298.0f, 0.55f}, {300.0f, 0.8f}, {320.0f, 0.5f}, {424.0f, 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(depthOfFieldPower(c.localBeat), c.power, 1e-6f) << c.localBeat;
}

TEST(ScriptTracks, FlatTracksEaseBetweenTheirKeys) {
    SplineTrack farDepth, reso, noise, bloomLimit;
    buildFarDepthTrack(farDepth);
    buildResoTrack(reso);
    buildNoiseAmplTrack(noise);
    buildBloomLimitTrack(bloomLimit);
    EXPECT_NEAR(at(farDepth, 0.0f).x, 140.0f, 1e-3f);
    EXPECT_NEAR(at(farDepth, 432.0f).x, 283.5f, 0.05f);
    EXPECT_NEAR(at(farDepth, 500.0f).x, 320.0f, 1e-2f);
    // An early, a middle and a late beat must agree, which shows these three tracks hold one
    // value.
    for (const float beat : {4.0f, 100.0f, 431.9f}) {
        EXPECT_FLOAT_EQ(at(reso, beat).x, 0.0f) << beat;
        EXPECT_FLOAT_EQ(at(noise, beat).x, 1.0f) << beat;
        EXPECT_NEAR(at(bloomLimit, beat).x, 0.9f, 1e-6f) << beat;
    }
}

TEST(ScriptTracks, AmplitudeFadesInOverEightToSixteenAndOutOverFourHundredEighteenToTwentySix) {
    SplineTrack amplitude;
    buildAmplitudeTrack(amplitude);
    // An assertion, so a track with another number of keys ends the test here. Adding or removing
    // a key means changing this count.
    ASSERT_EQ(amplitude.keyCount, 157);
    EXPECT_FLOAT_EQ(at(amplitude, 4.0f).x, 0.0f);
    // The tolerance still keeps z above 0.11, clear of the 0.07 expected at beat 100.
    EXPECT_NEAR(at(amplitude, 4.0f).z, 0.17f, 0.06f) << "the heavier grain before the show";
    float previous = 0.0f;
    // Sixteen samples must rise strictly, the first from above 0; afterwards previous holds the
    // value at beat 16.
    for (float beat = 8.5f; beat <= 16.0f; beat += 0.5f) {
        const float mul = at(amplitude, beat).x;
        EXPECT_GT(mul, previous) << beat;
        previous = mul;
    }
    EXPECT_NEAR(previous, 1.0f, 1e-5f);
    EXPECT_NEAR(at(amplitude, 12.0f).x, 0.5f, 0.1f);
    EXPECT_NEAR(at(amplitude, 100.0f).x, 1.0f, 0.06f);
    EXPECT_NEAR(at(amplitude, 100.0f).y, 0.0f, 1e-6f);
    EXPECT_NEAR(at(amplitude, 100.0f).z, 0.07f, 1e-6f);
    // The keys' handles overshoot a little at either end of the fade, as everywhere on the track.
    EXPECT_NEAR(at(amplitude, 418.0f).x, 1.0f, 1e-5f);
    EXPECT_NEAR(at(amplitude, 422.0f).x, 0.5f, 0.1f);
    // Compares neighbours half a beat apart from 419 to 425.5, staying inside the fade because its
    // ends overshoot.
    for (float beat = 419.0f; beat <= 425.0f; beat += 0.5f)
        EXPECT_LT(at(amplitude, beat + 0.5f).x, at(amplitude, beat).x) << beat;
    EXPECT_NEAR(at(amplitude, 426.0f).x, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(at(amplitude, 431.0f).x, 0.0f);
}

TEST(ScriptTracks, AccentsJumpAtRepeatedBeatsAndEaseBack) {
    SplineTrack amplitude;
    buildAmplitudeTrack(amplitude);
    EXPECT_NEAR(at(amplitude, 72.0f).y, 1.0f, 1e-5f);
    // Together the two bounds show that the accent has begun to fall but has not gone after half a
    // beat.
    EXPECT_LT(at(amplitude, 72.5f).y, 1.0f);
    EXPECT_GT(at(amplitude, 72.5f).y, 0.0f);
    EXPECT_NEAR(at(amplitude, 104.0f).y, 0.45f, 1e-5f) << "the second key of a repeated beat wins";
    // The z component has accents too: 0.87 here and 0.27 at beat 215, against 0.07 at beat 100.
    EXPECT_NEAR(at(amplitude, 352.0f).z, 0.87f, 1e-5f);
    EXPECT_NEAR(at(amplitude, 200.0f).y, 0.3f, 1e-5f) << "the drum run";
    EXPECT_NEAR(at(amplitude, 215.0f).z, 0.27f, 1e-5f);
}
