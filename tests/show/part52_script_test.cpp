// The corridor part's beat script at the edges of its spans: the animation time warp, the camera
// cuts, the tube fill, the panel pulse, the cut plane and the dust cloud.

#include "show/part52_script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace VAREVOZAZ::EFFECT::part52;

namespace {

constexpr float bpm = 128.0f;

// Plain time without any warp, 0.46875 seconds a beat: 32 beats give 15 seconds.
float secondsAt(float e) {
    return e * 60.0f / bpm;
}

} // namespace

// Past 32 the expected time is 20 + (e − 32) × 0.46875 plus the offsets of the cuts already
// passed. At e = 56 that is 20 + 11.25 = 31.25, then 0.75 − 2, which makes 30.
TEST(Part52Script, AnimationTimeIsWarpedAroundBeat32AndInTheFlashes) {
    struct Case {
        float e;
        float expected;
        const char* what;
    };
    const Case cases[] = {
        {0.0f, 0.0f, "starts at zero"},
        {30.49f, secondsAt(30.49f), "unwarped up to 30.5"},
        {30.5f, secondsAt(30.5f) + 1.5f, "jumps 1.5 s at 30.5"},
        {31.99f, secondsAt(31.99f) + 1.5f, "still jumped just before 32"},
        {32.0f, 15.0f, "exactly 32: no warp (e > 32 fails)"},
        {32.01f, 20.0f + secondsAt(0.01f), "just above 32: 20 s plus the time since 32"},
        {48.0f, 27.5f, "the first flash starts at 20 + 16 beats"},
        {52.0f, 29.375f + 0.75f, "second flash: e2 = 62.67 adds 0.75"},
        {56.0f, 31.25f + 0.75f - 2.0f, "third flash: e2 = 66.67 also takes 2"},
        {60.0f, 33.125f + 0.75f - 2.0f + 1.0f, "last span: e2 = 70.67 adds 1 more"},
        {63.99f, secondsAt(63.99f - 32.0f) + 20.0f - 0.25f, "the part's last frame"},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(animationTime(c.e, secondsAt(c.e), bpm), c.expected, 1e-3f)
            << c.what << " (e = " << c.e << ")";
}

TEST(Part52Script, TheLateCutsFallAtLocalBeats51_55_59) {
    // e2 = e − 32 + 128 / 3 crosses 62, 66 and 70 at e = 51.33, 55.33 and 59.33.
    const float base = 20.0f;
    // The seconds argument is 0 here and the result is still right: past beat 32 the time comes
    // from e and bpm alone. At 51.33 e2 is 61.997, just short of the first cut.
    EXPECT_NEAR(animationTime(51.33f, 0, bpm), base + secondsAt(19.33f), 1e-4f);
    EXPECT_NEAR(animationTime(51.34f, 0, bpm), base + secondsAt(19.34f) + 0.75f, 1e-4f);
    // The offsets add up rather than replace each other: 0.75 − 2 = −1.25 here, and 1 more gives
    // −0.25 after the last cut.
    EXPECT_NEAR(animationTime(55.34f, 0, bpm), base + secondsAt(23.34f) - 1.25f, 1e-4f);
    EXPECT_NEAR(animationTime(59.34f, 0, bpm), base + secondsAt(27.34f) - 0.25f, 1e-4f);
}

TEST(Part52Script, CamerasCutAtBeats16And32) {
    struct Case {
        float e;
        const wchar_t* node;
        const wchar_t* camera;
    };
    // Each cut belongs to the new camera, so 16 and 32 themselves already use it. The order is 01,
    // 03, 02, not that of the numbers.
    const Case cases[] = {
        {0.0f, L"Camera01-node", L"Camera01-camera"},  {15.99f, L"Camera01-node", L"Camera01-camera"},
        {16.0f, L"Camera03-node", L"Camera03-camera"}, {31.99f, L"Camera03-node", L"Camera03-camera"},
        {32.0f, L"Camera02-node", L"Camera02-camera"}, {63.9f, L"Camera02-node", L"Camera02-camera"}};
    for (const Case& c : cases) {
        const VAREVOZAZ::EFFECT::CameraIds ids = cameraAt(c.e);
        // Wrapped in a wstring to compare the characters; comparing the bare pointers would test
        // addresses.
        EXPECT_EQ(std::wstring(ids.node), c.node) << c.e;
        EXPECT_EQ(std::wstring(ids.camera), c.camera) << c.e;
    }
}

// The value is the empty part, so it falls to 0 as the tubes fill. In a ramp the level is (beats
// into the ramp + 2) / 16, capped at 1: 14 beats in gives 16 / 16, hence 0. In the pulse the level
// starts at 0.75, so e = 40 gives 0.4 × 0.25 = 0.1.
TEST(Part52Script, TheTubesFillInTwoRampsAndThenPulseEveryFourBeats) {
    struct Case {
        float e;
        float expected;
    };
    const Case cases[] = {
        {0.0f, 0.4f * (1.0f - 2.0f / 16.0f)},
        {14.0f, 0.0f},                         // the first ramp is full two beats early
        {15.99f, 0.0f},                        // and stays full
        {16.0f, 0.4f * (1.0f - 2.0f / 16.0f)}, // the second ramp starts over
        {30.0f, 0.0f},
        {32.0f, 0.0f},
        {39.99f, 0.0f},
        {40.0f, 0.4f * 0.25f}, // the pulse: 0.75 + fmod(e, 4) / 16
        {43.99f, 0.4f * (1.0f - (0.75f + 3.99f / 16.0f))},
        {63.9f, 0.4f * (1.0f - (0.75f + std::fmod(63.9f, 4.0f) / 16.0f))},
        {64.0f, 0.4f}, // beyond the last span: empty
    };
    for (const Case& c : cases)
        EXPECT_NEAR(fill(c.e), c.expected, 1e-5f) << "e = " << c.e;
}

// Outside the flare and the break the value is 0.55 + 0.5 × f², with f the fraction of the beat:
// halfway through a beat it is 0.55 + 0.125 = 0.675. The break runs from 30.75 up to but not
// including 32, where the flare returns.
TEST(Part52Script, ThePanelsPulseFlareBeforeTheBreakAndGoDarkInIt) {
    struct Case {
        float e;
        float expected;
    };
    const Case cases[] = {
        {0.0f, 0.55f},           {0.5f, 0.55f + 0.125f}, {27.99f, 0.55f + 0.5f * 0.99f * 0.99f},
        {28.0f, 2.5f},           {30.74f, 2.5f},         {30.75f, 0.0f},
        {31.99f, 0.0f},          {32.0f, 2.5f},          {32.5f, 0.55f + 0.125f},
        {63.5f, 0.55f + 0.125f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(beatPulse(c.e), c.expected, 1e-3f) << "e = " << c.e;
}

// The tilt makes the normal about (0, −0.479, 0.878), so the height and the depth of the position
// both count: −136.16 + 17.55 gives a distance near −118.6. Without the tilt the distance would
// equal _43, and a script that merely copied that field would pass.
TEST(Part52Script, TheCutPlaneFollowsTheLiftUntilBeat32) {
    D3DXMATRIX tilted;
    D3DXMatrixRotationX(&tilted, 0.5f);
    tilted._41 = 3.0f;
    tilted._42 = 284.0f;
    tilted._43 = 20.0f;
    const float along = tilted._31 * 3.0f + tilted._32 * 284.0f + tilted._33 * 20.0f;
    // Beat 32 itself still follows the lift; the constant distance starts only after it.
    for (float e : {0.0f, 32.0f}) {
        const D3DXVECTOR4 plane = cutPlane(tilted, e);
        EXPECT_FLOAT_EQ(plane.x, tilted._31);
        EXPECT_FLOAT_EQ(plane.y, tilted._32);
        EXPECT_FLOAT_EQ(plane.z, tilted._33);
        EXPECT_NEAR(plane.w, along, 1e-3f) << "n · pos at e = " << e;
    }
    EXPECT_EQ(cutPlane(tilted, 32.01f).w, 100.0f);
}

// The change includes beat 50 itself. Both clouds are plain constants, so they are compared
// exactly, without a tolerance.
TEST(Part52Script, TheDustMovesOnAtBeat50) {
    const DustCloud early = dustCloudAt(49.99f);
    EXPECT_EQ(early.offset, D3DXVECTOR3(-30.0f, 0.0f, 5.0f));
    EXPECT_EQ(early.systemSize, D3DXVECTOR4(61.0f, 30.0f, 6.0f, 0.0f));
    const DustCloud late = dustCloudAt(50.0f);
    EXPECT_EQ(late.offset, D3DXVECTOR3(-100.0f, 0.0f, 10.0f));
    EXPECT_EQ(late.systemSize, D3DXVECTOR4(31.0f, 80.0f, 6.0f, 0.0f));
}
