// The corner hall's beat script at the edges of its spans and curves.

#include "show/part54_script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace VAREVOZAZ::EFFECT::part54;
using VAREVOZAZ::EFFECT::CameraIds;

// Checks sample beats inside each span and on its edges, since the formula changes there and a
// wrong comparison would pick the neighbouring one.
TEST(Part54Script, MaterialValuesFollowTheFlashesThenTheCurves) {
    struct Case {
        float e;
        float cc7, inside, cc8;
        const char* what;
    };
    // From 30 on the cc8 sweep is read at v = e - 16, so 40 gives v = 24 and 5.25 again, while the
    // cc7 swell keeps running on e: it falls as a cosine over the 14 beats from 26 to 40. In the
    // flashes cc7 ramps as a square, (1 / 2)^2 = 0.25 one beat in.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 5.0f, "first flash starts dark"},
        {1.0f, 0.25f, 0.0f, 5.0f, "first flash ramps"},
        {4.0f, 0.0f, 1.1f, 2.2f, "second flash"},
        {5.0f, 0.25f, 1.1f, 2.2f, "second flash ramps"},
        {8.0f, 1.0f, 7.0f, 1.0f, "third flash"},
        {9.0f, 1.0f, 7.0f, 4.25f, "third flash sweeps"},
        {14.0f, 0.0f, 0.0f, 0.0f, "the long span starts with both curves at 0"},
        {20.0f, 0.5f, 0.5f, 1.25f, "swell half way, sweep on its second step"},
        {24.5f, 0.0f, 0.0f, 5.4022f, "swell off between 24 and 26"},
        {26.0f, 1.0f, 1.0f, 5.25f + 4.0f * (0.5f - 0.5f * std::cos(3.14159265f * 0.5f)),
         "swell back at full"},
        {30.0f, 0.5f + 0.5f * std::cos(3.14159265f * 4.0f / 14.0f),
         0.5f + 0.5f * std::cos(3.14159265f * 4.0f / 14.0f), 0.0f, "the sweep restarts: v = 14"},
        {40.0f, 0.0f, 0.0f, 4.0f + 1.25f, "swell over; v = 24"},
        {44.0f, 0.0f, 0.0f, 9.25f, "v = 28: the top of the sweep"},
        {45.5f, 0.0f, 0.0f, 2.3125f, "v = 29.5: falling back"},
    };
    for (const Case& c : cases) {
        const MaterialValues v = materialValues(c.e);
        EXPECT_NEAR(v.defaultCc7, c.cc7, 1e-4f) << c.what;
        EXPECT_NEAR(v.insideCc7, c.inside, 1e-4f) << c.what;
        EXPECT_NEAR(v.defaultCc8, c.cc8, 1e-4f) << c.what;
    }
}

// The start is exclusive: at exactly 14 nothing is written yet, although paintSize already holds
// its resting 0.75.
TEST(Part54Script, RhythmIsNotWrittenUntilAfterLocalBeat14) {
    const Rhythm atStart = rhythmAt(14.0f);
    EXPECT_FALSE(atStart.written);
    EXPECT_FLOAT_EQ(atStart.paintSize, 0.75f);
    EXPECT_FALSE(rhythmAt(9.0f).written) << "nor during the flashes";
    EXPECT_TRUE(rhythmAt(14.01f).written);
}

TEST(Part54Script, RhythmStrokesSpreadByTheirDelays) {
    // Handles in document order, juustomusta1 … juustomusta6; their delays are 4, 2, 0, 1, 3, 5
    // twentieths of a beat.
    struct Case {
        float e;
        std::array<float, rhythmHandleCount> values;
        float paintSize;
        const char* what;
    };
    // A handle jumps to 5 on its delayed stroke and loses 10 per beat, stopping at 0. At 14.12 the
    // second handle, delayed by 0.1, struck 0.02 beats ago: 5 - 0.2 = 4.8. paintSize adds the
    // sixth handle's time since its stroke, which carries over the bar line: at 22.0 that handle
    // still counts from 7.25, giving 0.75 + 0.75.
    const Case cases[] = {
        {14.12f, {0, 4.8f, 3.8f, 4.3f, 0, 0}, 0.75f, "delayed handles stay dark until their first stroke"},
        {14.3f, {4, 3, 2, 2.5f, 3.5f, 4.5f}, 0.8f, "every handle has struck once"},
        {17.0f, {0, 0, 5, 0, 0, 0}, 2.0f, "only the undelayed handle is on the stroke at 3"},
        {18.5f, {0, 0, 5, 0, 0, 0}, 0.75f + 1.25f, "stroke at 4.5"},
        {21.3f, {4, 3, 2, 2.5f, 3.5f, 4.5f}, 0.8f, "the stroke at 7"},
        {21.8f, {0, 0, 0, 0, 0, 0}, 0.75f + 0.55f, "all dark half a beat after it"},
        {22.0f, {0, 0, 5, 0, 0, 0}, 0.75f + 0.75f, "the bar repeats after eight beats"},
    };
    for (const Case& c : cases) {
        const Rhythm rhythm = rhythmAt(c.e);
        ASSERT_TRUE(rhythm.written) << c.what;
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_NEAR(rhythm.values[i], c.values[i], 1e-3f) << c.what << ", juustomusta" << i + 1;
        EXPECT_NEAR(rhythm.paintSize, c.paintSize, 1e-3f) << c.what;
    }
}

// A step lasts two beats, eased by a cosine raised to 1.7. The scale multiplies the whole turn so
// far, not just the newest step: at 16 it is 2 / 16 and one step is done, at 34 it is 1 and ten
// are done.
TEST(Part54Script, RotorTurnsInEasedSteps) {
    EXPECT_FLOAT_EQ(rotorAngle(14.0f), 0.0f) << "no turn at the start of the long span";
    EXPECT_FLOAT_EQ(rotorAngle(5.0f), 0.0f) << "nor during the flashes";
    EXPECT_NEAR(rotorAngle(15.0f), 1.25f / 16.0f * std::pow(0.5f, 1.7f), 1e-6f) << "half way through a step";
    EXPECT_NEAR(rotorAngle(16.0f), 1.25f * 2.0f / 16.0f, 1e-6f) << "one whole step";
    EXPECT_NEAR(rotorAngle(34.0f), 1.25f * 10.0f, 1e-4f) << "full step size after 30";
    EXPECT_NEAR(rotorAngle(44.0f), 1.25f * 1.25f * 15.0f, 1e-4f) << "steps grow again after 42";
    // Past 42 the scale is 1 + ((e - 42) / 4)^2; dividing the angle by it leaves the plain step
    // count, here 15 plus a nearly finished sixteenth.
    const float late = 1.25f * (1.0f + std::pow((45.999f - 42.0f) / 4.0f, 2.0f));
    EXPECT_NEAR(rotorAngle(45.999f) / late,
                15.0f + std::pow(0.5f - 0.5f * std::cos(3.14159265f * 0.9995f), 1.7f), 1e-3f)
        << "twice the step size at the end";
    // Crossing a step edge drops the eased part to 0 as the whole count goes up by one, so a
    // mismatch between the two would show as a backward jump. The 1e-4 allows for float rounding.
    for (float e = 14.0f; e < 46.0f; e += 0.125f)
        EXPECT_GE(rotorAngle(e + 0.125f) + 1e-4f, rotorAngle(e)) << "never turns back at " << e;
}

TEST(Part54Script, CameraAtTheSpanBoundaries) {
    struct Case {
        float e;
        const wchar_t* node;
        const wchar_t* camera;
    };
    // Spans include their start and exclude their end: 21.99 is still Camera01, 22.0 already
    // Camera04. Camera01 serves two separate spans.
    const Case cases[] = {
        {0.0f, L"Camera02-node", L"Camera02-camera"},   {1.99f, L"Camera02-node", L"Camera02-camera"},
        {4.0f, L"Camera03-node", L"Camera03-camera"},   {5.99f, L"Camera03-node", L"Camera03-camera"},
        {8.0f, L"Camera06-node", L"Camera06-camera"},   {9.99f, L"Camera06-node", L"Camera06-camera"},
        {14.0f, L"Camera01-node", L"Camera01-camera"},  {21.99f, L"Camera01-node", L"Camera01-camera"},
        {22.0f, L"Camera04-node", L"Camera04-camera"},  {30.0f, L"Camera05-node", L"Camera05-camera"},
        {37.99f, L"Camera05-node", L"Camera05-camera"}, {38.0f, L"Camera01-node", L"Camera01-camera"},
        {45.99f, L"Camera01-node", L"Camera01-camera"},
    };
    for (const Case& c : cases) {
        const CameraIds names = cameraAt(c.e);
        // Wrapping one side in a wstring compares the text; two bare pointers would compare
        // addresses.
        EXPECT_EQ(std::wstring(names.node), c.node) << c.e;
        EXPECT_EQ(std::wstring(names.camera), c.camera) << c.e;
    }
}
