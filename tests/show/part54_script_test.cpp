// The corner hall's beat script at the edges of its spans and curves.

#include "show/part54_script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace VAREVOZAZ::EFFECT::part54;

TEST(Part54Script, MaterialValuesFollowTheFlashesThenTheCurves) {
    struct Case {
        float e;
        float cc7, inside, cc8;
        const char* what;
    };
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

TEST(Part54Script, RhythmStrokesAndDelays) {
    // At local beat 17 the undelayed handle is on its stroke at 3; the delayed ones are still decayed
    // from the stroke at 1.5.
    for (std::size_t i = 0; i < rhythmDelays.size(); ++i) {
        const float value = strokeValue(strokeAge(17.0f, rhythmDelays[i]));
        EXPECT_FLOAT_EQ(value, rhythmDelays[i] == 0 ? 5.0f : 0.0f) << "juustomusta" << i + 1;
    }
    struct Case {
        float e;
        int delay;
        float value;
        const char* what;
    };
    const Case cases[] = {
        {14.1f, 0, 4.0f, "falls linearly after the first stroke"},
        {14.3f, 4, 4.0f, "a delayed handle strikes after its delay"},
        {14.1f, 4, 0.0f, "before its first stroke a delayed handle stays dark"},
        {21.25f, 0, 2.5f, "a quarter beat after the stroke at 7"},
        {21.5f, 0, 0.0f, "dark half a beat after a stroke"},
        {22.0f, 0, 5.0f, "the bar repeats after eight beats"},
        {18.5f, 0, 5.0f, "stroke at 4.5"},
        {20.0f, 0, 5.0f, "stroke at 6"},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(strokeValue(strokeAge(c.e, c.delay)), c.value, 1e-4f) << c.what;
}

TEST(Part54Script, PaintSizeFollowsTheLastHandle) {
    EXPECT_FLOAT_EQ(paintSize(strokeAge(14.1f, rhythmDelays[5])), 0.75f) << "before its first stroke";
    EXPECT_NEAR(paintSize(strokeAge(17.0f, rhythmDelays[5])), 2.0f, 1e-4f) << "1.25 beats after 1.5";
    EXPECT_NEAR(paintSize(strokeAge(14.25f, rhythmDelays[5])), 0.75f, 1e-4f) << "on its stroke";
}

TEST(Part54Script, RotorTurnsInEasedSteps) {
    EXPECT_FLOAT_EQ(rotorAngle(14.0f), 0.0f) << "no turn at the start of the long span";
    EXPECT_FLOAT_EQ(rotorAngle(5.0f), 0.0f) << "nor during the flashes";
    EXPECT_NEAR(rotorAngle(15.0f), 1.25f / 16.0f * std::pow(0.5f, 1.7f), 1e-6f) << "half way through a step";
    EXPECT_NEAR(rotorAngle(16.0f), 1.25f * 2.0f / 16.0f, 1e-6f) << "one whole step";
    EXPECT_NEAR(rotorAngle(34.0f), 1.25f * 10.0f, 1e-4f) << "full step size after 30";
    EXPECT_NEAR(rotorAngle(44.0f), 1.25f * 1.25f * 15.0f, 1e-4f) << "steps grow again after 42";
    const float late = 1.25f * (1.0f + std::pow((45.999f - 42.0f) / 4.0f, 2.0f));
    EXPECT_NEAR(rotorAngle(45.999f) / late,
                15.0f + std::pow(0.5f - 0.5f * std::cos(3.14159265f * 0.9995f), 1.7f), 1e-3f)
        << "twice the step size at the end";
    for (float e = 14.0f; e < 46.0f; e += 0.125f)
        EXPECT_GE(rotorAngle(e + 0.125f) + 1e-4f, rotorAngle(e)) << "never turns back at " << e;
}

TEST(Part54Script, CameraAtTheSpanBoundaries) {
    struct Case {
        float e;
        const wchar_t* node;
        const wchar_t* camera;
    };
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
        const CameraNames names = cameraAt(c.e);
        EXPECT_EQ(std::wstring(names.node), c.node) << c.e;
        EXPECT_EQ(std::wstring(names.camera), c.camera) << c.e;
    }
}
