// The bird scene's beat scripts at the beats where they change rule.

#include "show/part53_script.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VAREVOZAZ::EFFECT::part53;

namespace {

constexpr float pi = 3.14159265358979f;

} // namespace

TEST(Part53Script, AnimationTimeShiftsOnlyAfterEachCutBeat) {
    struct Case {
        float e;
        float shift; // seconds added to t + 1 before the 0.75 scale
    };
    for (const Case& c : {Case{32.0f, 0.0f}, Case{32.01f, 3.5f}, Case{48.0f, 3.5f}, Case{48.5f, 6.0f},
                          Case{56.5f, 2.0f}, Case{60.5f, -1.5f}, Case{62.5f, -1.0f}, Case{63.1f, -1.5f},
                          Case{63.3f, -2.0f}, Case{63.6f, -2.5f}, Case{63.8f, -3.0f}}) {
        const float t = c.e * 0.46875f;
        EXPECT_FLOAT_EQ(animationSeconds(c.e, t), 0.75f * (t + 1.0f + c.shift)) << "e = " << c.e;
    }
}

TEST(Part53Script, LightGroupsFollowTheDrumPatternOfEachHalf) {
    struct Case {
        float e;
        int group;
        float raw;
    };
    const Case cases[] = {
        {31.9f, 1, 1.0f},                        // odd groups hold still in the first half
        {1.2f, 0, 1.2f},                         // even groups ramp from the hit at 0 …
        {9.6f, 4, 0.1f},                         // … restart at 1.5 (m = 1.6) …
        {15.5f, 2, 0.5f},                        // … and at 7 (m = 7.5)
        {32.0f, 0, 0.789f},                      // from 32 on the sixteenth pattern: a silent step
        {32.0f, 1, 0.789f},                      // the same for every group
        {32.3125f, 3, 0.789f - 0.579f * 0.125f}, // step 1 swells at half slope
        {33.1f, 0, 0.789f - 0.579f * 0.4f},      // step 4 (w = 4.4) is a sharp accent
        {33.3f, 0, 0.789f},                      // step 5 (w = 5.2) is silent
        {61.0f, 0, 0.789f - 0.579f * 0.5f},      // the last four beats fall steadily
    };
    for (const Case& c : cases)
        EXPECT_NEAR(lightGroupRaw(c.e, c.group), c.raw, 1e-5f) << "e = " << c.e << ", group " << c.group;
}

// Open question of the bird scene, the light groups at e = 32: the algorithm's rows are e < 32 and
// 32 ≤ e < 60, so at 32 the sixteenth pattern starts (a silent step, 0.789 for every group); the edge
// list's e < 32 reading (even groups 0, odd 1) is not taken.
TEST(Part53Script, AtBeat32TheLightGroupsAlreadyFollowTheSixteenthPattern) {
    for (int group = 0; group < lightGroupCount; ++group) {
        EXPECT_FLOAT_EQ(lightGroupRaw(32.0f, group), 0.789f) << "group " << group;
        EXPECT_FLOAT_EQ(lightGroupBeatValue(32.0f, group), 0.03f) << "u + 1 − 0.75 ≥ 1, group " << group;
    }
    EXPECT_FLOAT_EQ(lightGroupRaw(31.999f, 0), 31.999f - 24.0f - 7.0f) << "just before, the even ramp";
}

TEST(Part53Script, LightGroupsStartAtRestAndFlashOnceTheFadeIsDone) {
    for (int group = 0; group < lightGroupCount; ++group)
        EXPECT_FLOAT_EQ(lightGroupBeatValue(0.5f, group), 0.03f) << "group " << group;
    // After the fade (c = 0.75) a hit of an even group drops its value to 3 × 0.25² × 0.01.
    EXPECT_FLOAT_EQ(lightGroupBeatValue(24.0f, 0), 3.0f * 0.0625f * 0.01f);
    EXPECT_FLOAT_EQ(lightGroupBeatValue(24.0f, 1), 0.03f);
}

TEST(Part53Script, OverlayTriggersTakeTheLatestWindowOfTheirColumn) {
    struct Case {
        int column;
        float m;
        float trigger;
    };
    const Case cases[] = {
        {0, 0.5f, 0.5f},  {0, 1.2f, 0.2f}, // [1, 2.5) overrides [0, 1.5)
        {0, 4.0f, 0.0f},  {0, 4.2f, 0.2f}, // (4, 5.5) is open at its start
        {0, 5.2f, 0.2f},  {0, 6.4f, 1.4f}, // (5, 6.5) overrides (4, 5.5)
        {0, 7.0f, 0.0f},  {1, 7.5f, 0.5f},  {1, 3.0f, 0.0f},  {-1, 3.2f, 0.2f},
        {-1, 2.9f, 1.4f}, {-2, 2.5f, 0.0f}, {-3, 3.4f, 1.4f}, {2, 7.9f, 1.4f},
        {3, 6.0f, 0.0f},  {3, 7.5f, 0.0f},  {4, 1.0f, 0.0f}, // no fourth column on either side
    };
    for (const Case& c : cases)
        EXPECT_NEAR(overlayTrigger(c.column, c.m), c.trigger, 1e-5f)
            << "column " << c.column << ", m " << c.m;
}

TEST(Part53Script, OverlayEnvelopeRisesSharplyAndFallsSlowly) {
    struct Case {
        float trigger;
        float envelope;
    };
    const Case cases[] = {
        {0.0f, 0.0f},
        {0.25f, std::pow(0.5f, 0.2f)},
        {0.5f, 0.5f - 0.5f * std::cos(2.0f * pi * 0.5f)},
        {1.0f, 0.5f - 0.5f * std::cos(2.0f * pi * 0.75f)},
        {1.2f, 0.5f - 0.5f * std::cos(2.0f * pi * 0.6f)}, // above 1 the trigger drops by 0.5 first
        {1.45f, 0.5f - 0.5f * std::cos(2.0f * pi * (0.5f * 0.95f + 0.25f))},
        {-0.1f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(overlayEnvelope(c.trigger), c.envelope, 1e-5f) << "trigger " << c.trigger;
    EXPECT_NEAR(overlayEnvelope(0.01f), std::pow(0.5f - 0.5f * std::cos(2.0f * pi * 0.01f), 0.2f), 1e-5f);
}

TEST(Part53Script, OverlayGrowsBarsAndWidensThemAtItsBeats) {
    struct Case {
        float e;
        int bars;
        float width;
        float strength;
    };
    const Case cases[] = {
        {32.5f, 1, 0.53125f, 0.03125f}, {43.99f, 1, 1.0f, 0.749375f}, {44.0f, 2, 1.0f, 0.75f},
        {48.0f, 3, 1.0f, 1.0f},         {55.99f, 4, 1.0f, 1.0f},      {56.0f, 5, 1.0f, 1.0f},
        {60.0f, 5, 1.0f, 1.0f},         {62.0f, 5, 1.1f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(overlayBarCount(c.e), c.bars) << "e = " << c.e;
        EXPECT_NEAR(overlayBarWidth(c.e), c.width, 1e-5f) << "e = " << c.e;
        EXPECT_NEAR(overlayStrength(c.e), c.strength, 1e-5f) << "e = " << c.e;
    }
    EXPECT_NEAR(overlayAngle(64.0f), -0.85f * pi / 2.0f, 1e-5f);
}

TEST(Part53Script, OtusMaterialValuesAtTheEndsOfThePart) {
    const OtusValues start = otusValues(0.0f);
    EXPECT_NEAR(start.katkoCd11, 14.0f, 1e-4f);
    EXPECT_FLOAT_EQ(start.otusCd7, 0.875f * 0.75f + 1.0f);
    EXPECT_FLOAT_EQ(start.katkoCd9, 2.0f);
    EXPECT_FLOAT_EQ(start.katkoCd10, -20.0f);
    EXPECT_FLOAT_EQ(start.otusCd9, 4.0f);
    // The band phase wraps to 1 when (e + 7) / 8 reaches 4.
    EXPECT_FLOAT_EQ(otusValues(25.0f).otusCd7, 1.0f);
    const OtusValues late = otusValues(61.0f);
    EXPECT_FLOAT_EQ(late.katkoCd7, 7.625f);
    EXPECT_NEAR(late.katkoCd11, 0.35f * (101.0f + 0.35f), 1e-4f);
}
