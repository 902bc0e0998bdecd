/*
 * Checks the opening scene's beat script with plain numbers, without a device or a document. The
 * script functions take a beat local to the part and return animation time, arc and text values or
 * camera ids, which are compared at chosen beats, many of them just before and exactly on a
 * change. Exact comparison is used where a constant is expected, a tolerance where a curve is
 * evaluated.
 */
#include "show/part55_script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace VAREVOZAZ::EFFECT;

namespace {

constexpr float bpm = 128.0f;

std::wstring cameraAt(float e) {
    const CameraIds ids = part55Camera(e);
    // A null node means that no camera is active and becomes an empty string. Joining both ids
    // lets one comparison cover the pair.
    return ids.node == nullptr ? L"" : std::wstring(ids.node) + L" " + ids.camera;
}

} // namespace

TEST(Part55Script, AtBeat48TheSlowDownHasNotStartedAndTheArcsHaveTurnedFully) {
    const Part55Params p = part55Params(48.0f);
    // 48 beats at 128 a minute are 22.5 seconds, so the clock passed in agrees with the beat and
    // the slower time can take over without a jump.
    EXPECT_EQ(part55AnimationSeconds(48.0f, 22.5f, bpm), 22.5f);
    EXPECT_EQ(p.outerArcOffset, 55.0f);
    EXPECT_EQ(p.innerArcOffset, 38.0f);
    EXPECT_EQ(p.textDrift, -0.8f);
    EXPECT_FLOAT_EQ(p.textLevel, 1.9f);
    EXPECT_EQ(p.textBands, 17.0f);
    EXPECT_EQ(cameraAt(48.0f), L"Camera04-node Camera04-camera");
    EXPECT_EQ(part55Params(47.99f).textDrift, -2.1f);
}

TEST(Part55Script, AnimationRunsAtNinetySevenPercentAfterBeat48) {
    // The clock is ignored after beat 48: the time comes from the beat alone.
    EXPECT_FLOAT_EQ(part55AnimationSeconds(64.0f, 123.0f, bpm), 29.775f);
    // The eight beats past 48 count as 7.76, so 55.76 beats give 26.1375 seconds. At beat 64 it is
    // 63.52 beats, or 29.775 seconds.
    EXPECT_FLOAT_EQ(part55AnimationSeconds(56.0f, 0.0f, bpm), (48.0f + 0.97f * 8.0f) * 60.0f / bpm);
    EXPECT_EQ(part55AnimationSeconds(10.0f, 4.6875f, bpm), 4.6875f);
}

TEST(Part55Script, OuterArcsFadeOutBeforeBeat32AndReturnAQuarterShown) {
    struct Case {
        float e, k;
    };
    for (const Case c : {Case{0.0f, 0.0f}, Case{4.0f, 0.0f}, Case{12.0f, 0.5f}, Case{29.99f, 1.0f},
                         Case{30.0f, 1.0f}, Case{31.0f, 0.5f}, Case{31.999f, 0.0005f}, Case{32.0f, 0.25f},
                         Case{44.0f, 1.0f}, Case{63.9f, 1.0f}}) {
        EXPECT_NEAR(part55ArcReveal(c.e), c.k, 1e-4f) << c.e;
        // Reveal 0 gives a glow of -8, one half gives -3.75 and 1 gives 0.5.
        EXPECT_NEAR(part55Params(c.e).outerArcGlow, 8.5f * c.k - 8.0f, 1e-3f) << c.e;
    }
}

TEST(Part55Script, InnerArcPulsesMeetAtTheirBoundaries) {
    EXPECT_NEAR(part55ArcPulse(11.999f), 0.0f, 1e-5f);
    EXPECT_EQ(part55ArcPulse(12.0f), 0.0f);
    EXPECT_NEAR(part55ArcPulse(6.0f), 0.6f, 1e-6f);
    EXPECT_NEAR(part55ArcPulse(19.0f), 0.7f, 1e-6f);
    // Just below 32 the pulse nears 0.9 and then jumps to 1, unlike at 12, where both sides meet
    // at 0.
    EXPECT_NEAR(part55ArcPulse(32.0f - 1e-4f), 0.9f, 1e-5f);
    EXPECT_EQ(part55ArcPulse(32.0f), 1.0f);
    EXPECT_EQ(part55Params(32.0f).innerArcGlow, 2.0f);
    EXPECT_EQ(part55Params(0.0f).innerArcGlow, 9.0f);
}

TEST(Part55Script, SideArcsRevealOverBeats4To28) {
    EXPECT_EQ(part55Params(3.0f).sideArcGlow, -8.0f);
    // Beat 16 is half way from 4 to 28, so half of the 8.5 range is added to -8.
    EXPECT_FLOAT_EQ(part55Params(16.0f).sideArcGlow, -3.75f);
    EXPECT_FLOAT_EQ(part55Params(28.0f).sideArcGlow, 0.5f);
}

TEST(Part55Script, TextFollowsItsTable) {
    struct Case {
        float e, level, bands;
    };
    // The swell is a raised cosine that runs through only 0.85 of a turn; half way along it has
    // reached about 0.946, so the level at 40.5 is roughly 1.9 - 0.65 * 0.946 = 1.285.
    const float swellHalf = 0.5f - 0.5f * std::cos(6.2831855f * 0.85f * 0.5f);
    // At 63.99 only 0.01 of the last quarter beat remains, 0.04 of its length, so the dip of 0.35
    // has shrunk to 0.014. At 64 the text is off.
    for (const Case c :
         {Case{31.99f, 0.0f, 0.0f}, Case{32.0f, 0.55f, 0.0f}, Case{33.5f, 1.075f, 0.0f},
          Case{35.0f, 4.25f, 4.3f}, Case{37.99f, 4.25f, 4.3f}, Case{38.0f, 1.9f, 17.0f},
          Case{40.5f, 1.9f - 0.65f * swellHalf, 17.0f}, Case{45.5f, 1.9f - 0.975f * swellHalf, 17.0f},
          Case{60.0f, 1.6320605f, 17.0f}, Case{61.1f, 1.51656f, 17.0f},
          Case{63.99f, 1.6320605f - 0.35f * 0.04f, 17.0f}, Case{64.0f, 0.0f, 0.0f}}) {
        const Part55Params p = part55Params(c.e);
        EXPECT_NEAR(p.textLevel, c.level, 2e-4f) << c.e;
        EXPECT_EQ(p.textBands, c.bands) << c.e;
    }
    // The last row of the swell ends where the quarter-beat dips start.
    EXPECT_NEAR(part55Params(59.9999f).textLevel, 1.6320605f, 1e-4f);
}

// The outer offset falls by 30, from 85 to 55, over the first 48 beats and then climbs by 60 to
// 115. At 61.1 that is 55 + 60 * 13.1 / 16 = 104.125.
TEST(Part55Script, ArcOffsetTurnsBackTwiceAsFarInTheLastSixteenBeats) {
    EXPECT_EQ(part55Params(0.0f).outerArcOffset, 85.0f);
    EXPECT_FLOAT_EQ(part55Params(24.0f).innerArcOffset, 48.0f);
    EXPECT_FLOAT_EQ(part55Params(61.1f).outerArcOffset, 104.125f);
    EXPECT_FLOAT_EQ(part55Params(64.0f).outerArcOffset, 115.0f);
    EXPECT_FLOAT_EQ(part55Params(64.0f).innerArcOffset, 78.0f);
}

TEST(Part55Script, CamerasChangeAtBeats32And48AndNoneFrom64) {
    EXPECT_EQ(cameraAt(0.0f), L"Camera01-node Camera01-camera");
    EXPECT_EQ(cameraAt(31.999f), L"Camera01-node Camera01-camera");
    EXPECT_EQ(cameraAt(32.0f), L"Camera02-node Camera02-camera");
    EXPECT_EQ(cameraAt(47.999f), L"Camera02-node Camera02-camera");
    EXPECT_EQ(cameraAt(63.999f), L"Camera04-node Camera04-camera");
    // Local beat 64 is where the part's span ends, and the script returns no ids from there on.
    EXPECT_EQ(cameraAt(64.0f), L"");
}
