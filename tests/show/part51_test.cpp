// The shard-cube scene without a device: its beat scripts at the edges of their pieces, and its init
// without the shared targets.

#include "show/part51.h"
#include "show/part51_script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace VAREVOZAZ::EFFECT::part51;

namespace {

struct Case {
    float e;
    float expected;
};

// One beat of the bounce's swing back, as a beat offset from its start: s = 1 at 1 / 0.85.
constexpr float bottom = 1.0f / 0.85f;

} // namespace

TEST(Part51Script, PulseBeatsRampsAndBounces) {
    // The pulse changes form at 48, 60, 62, 64 and 80. At 64 and 80 it starts a bounce from 1,
    // which reaches 0 after 1 / 0.85, about 1.18 beats. Floats near 64 lie some 8e-6 apart, so
    // those points miss the exact zero a little, hence the tolerance.
    for (const Case& c :
         {Case{0.0f, 0.0f}, Case{2.0f, std::pow(0.7f, 0.7f)}, Case{47.9f, std::pow(1.365f, 0.7f)},
          Case{48.0f, 0.0f}, Case{54.0f, 0.375f}, Case{60.0f, 0.5f}, Case{61.0f, 0.625f}, Case{62.0f, 0.0f},
          Case{63.0f, 0.25f}, Case{64.0f, 1.0f}, Case{64.0f + bottom, 0.0f},
          Case{64.0f + 6.0f * bottom, 0.0f}, Case{79.9f, 0.0f}, Case{80.0f, 1.0f}, Case{80.0f + bottom, 0.0f},
          Case{95.9f, 0.0f}})
        EXPECT_NEAR(pulse(c.e), c.expected, 2e-5f) << "e = " << c.e;
}

TEST(Part51Script, BounceSwingsBackByAtMostAFifthAndSettles) {
    float highest = 0.0f;
    // Here s is the time since the hit times 0.85. The sweep covers the swings after the first
    // fall, from s = 1 to 6: they may not go below 0 or above a fifth, and the 0.05 makes sure
    // there is a swing at all. From s = 6 on the value must be exactly 0.
    for (float s = 1.0f; s < 6.0f; s += 0.01f) {
        const float value = bounce(64.0f + s / 0.85f, 64.0f);
        EXPECT_GE(value, -1e-6f) << "s = " << s;
        highest = std::fmax(highest, value);
    }
    EXPECT_GT(highest, 0.05f);
    EXPECT_LE(highest, 0.2f);
    for (float s : {6.0f, 7.5f, 20.0f})
        EXPECT_EQ(bounce(64.0f + s / 0.85f, 64.0f), 0.0f) << "s = " << s;
    EXPECT_LT(bounce(64.0f + 0.5f / 0.85f, 64.0f), bounce(64.0f + 0.25f / 0.85f, 64.0f))
        << "it falls to s = 1";
}

TEST(Part51Script, RampFallsEverySixteenBeatsHoldsAndReturns) {
    // The first fall goes from -0.625 to -2.5 in 12 beats and is then held; those from 16 on start
    // lower, at -0.9375. From 88 the ramp climbs back by 1.25 every 8 beats and reaches 0 at 104.
    for (const Case& c :
         {Case{0.0f, -0.625f}, Case{12.0f, -2.5f}, Case{15.9f, -2.5f}, Case{16.0f, -0.9375f},
          Case{32.0f, -0.9375f}, Case{48.0f, -0.9375f}, Case{63.9f, -2.5f}, Case{64.0f, -2.5f},
          Case{87.9f, -2.5f}, Case{88.0f, -2.5f}, Case{96.0f, -1.25f}, Case{104.0f, 0.0f}})
        EXPECT_NEAR(ramp(c.e), c.expected, 1e-5f) << "e = " << c.e;
}

TEST(Part51Script, DiscIsAtRestOutsideBothOpenSpans) {
    // In the first span the disc rises 0.25 a beat, from -1.75 at 35 to 9.25 at 79; in the second
    // it sinks at the same rate, from 0.875 at 80.5 to -2.75 at 95. Beat 80 belongs to neither, so
    // the rest value -2 shows there for an instant.
    for (const Case& c : {Case{0.0f, -2.0f}, Case{34.0f, -2.0f}, Case{35.0f, -1.75f}, Case{79.0f, 9.25f},
                          Case{80.0f, -2.0f}, Case{80.5f, 0.875f}, Case{95.0f, -2.75f}, Case{96.0f, -2.0f}})
        EXPECT_FLOAT_EQ(disc(c.e), c.expected) << "e = " << c.e;
}

TEST(Part51Script, AnimationJumpsOneSecondFromBeat80To96) {
    // The offset holds from 80 up to but not including 96. It is a constant on each piece, so
    // exact comparison is fine.
    for (const Case& c : {Case{79.99f, 0.0f}, Case{80.0f, 1.0f}, Case{95.99f, 1.0f}, Case{96.0f, 0.0f}})
        EXPECT_EQ(animationOffsetSeconds(c.e), c.expected) << "e = " << c.e;
}

TEST(Part51Script, CameraCutsAtTheSpanBoundaries) {
    struct CameraCase {
        float e;
        const char* expected; // the camera's number, or empty for none
    };
    for (const CameraCase& c :
         {CameraCase{-0.01f, ""}, CameraCase{0.0f, "01"}, CameraCase{15.99f, "01"}, CameraCase{16.0f, "03"},
          CameraCase{32.0f, "05"}, CameraCase{47.99f, "05"}, CameraCase{48.0f, "03"}, CameraCase{64.0f, "04"},
          CameraCase{127.9f, "04"}, CameraCase{128.0f, ""}}) {
        const VAREVOZAZ::EFFECT::CameraIds choice = cameraAt(c.e);
        if (*c.expected == 0) {
            EXPECT_EQ(choice.node, nullptr) << "e = " << c.e;
            EXPECT_EQ(choice.camera, nullptr) << "e = " << c.e;
            // Before beat 0 and from 128 on both ids are null, and a std::wstring must not be
            // built from a null pointer.
            continue;
        }
        // Widens the two digits one character at a time, so "03" gives the ids Camera03-node and
        // Camera03-camera.
        const std::wstring number(c.expected, c.expected + 2);
        ASSERT_NE(choice.node, nullptr) << "e = " << c.e;
        EXPECT_EQ(std::wstring(choice.node), L"Camera" + number + L"-node") << "e = " << c.e;
        EXPECT_EQ(std::wstring(choice.camera), L"Camera" + number + L"-camera") << "e = " << c.e;
    }
}

TEST(Part51Script, ShakeGrowsFrom76WithTheHitAt80) {
    for (const Case& c :
         {Case{70.0f, 0.0f}, Case{76.0f, 0.0f}, Case{78.0f, 0.0625f * 0.45f}, Case{79.99f, 0.12469f * 0.45f},
          Case{80.0f, 0.125f * 3.6f}, Case{81.0f, 0.15625f * 2.7f}, Case{82.0f, 0.1875f * 0.45f},
          Case{108.0f, 0.45f}, Case{200.0f, 0.45f}})
        EXPECT_NEAR(shakeAmount(c.e), c.expected, 1e-5f) << "e = " << c.e;
}

TEST(Part51Script, RibbonCopiesGrowFrom64To80AndTheMeshTurnsAfter32) {
    // The scale is 1 + (e - 64) / 16 held between 1 and 2, so beat 72 gives 1.5.
    for (const Case& c :
         {Case{0.0f, 1.0f}, Case{64.0f, 1.0f}, Case{72.0f, 1.5f}, Case{80.0f, 2.0f}, Case{96.0f, 2.0f}})
        EXPECT_NEAR(ribbonScale(c.e), c.expected, 1e-6f) << "e = " << c.e;
    EXPECT_EQ(meshTurn(32.0f).x, 0.0f);
    EXPECT_EQ(meshTurn(32.0f).y, 0.0f);
    EXPECT_FLOAT_EQ(meshTurn(40.0f).x, 1.0f);
    EXPECT_FLOAT_EQ(meshTurn(40.0f).y, 0.2f);
}

// Without the shared targets (no device was set up) the part cannot take the shadow map's surface.
TEST(Part51Init, FailsWithoutTheSharedShadowMap) {
    VAREVOZAZ::EFFECT::Part51 part;
    // The failure must come back as the return value, and the part is then destroyed with its init
    // unfinished.
    EXPECT_EQ(part.init(1280, 720, 16.0f / 9.0f, nullptr, 128.0f), E_FAIL);
}
