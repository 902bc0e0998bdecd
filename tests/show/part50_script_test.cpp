// The closing part's beat script at the edges of its steps, and the records of its instance grid.

#include "show/new_cube_system.h"
#include "show/part50_script.h"

#include <gtest/gtest.h>

#include <string>

using namespace VAREVOZAZ::EFFECT;

// Each switch is probed just before its beat and exactly on it, so beats 16 and 32 already belong
// to the new state. The slides go off first and the text bar follows sixteen beats later.
TEST(Part50Script, DrawModesSwitchOffAtTheirBeats) {
    struct Case {
        float e;
        int textBar;
        int slides;
    };
    for (const Case& c : {Case{0.0f, 1, 1}, Case{15.99f, 1, 1}, Case{16.0f, 1, 0}, Case{31.99f, 1, 0},
                          Case{32.0f, 0, 0}, Case{104.0f, 0, 0}}) {
        const Part50Values v = part50Values(c.e);
        EXPECT_EQ(v.textBarDrawMode, c.textBar) << c.e;
        EXPECT_EQ(v.slideDrawMode, c.slides) << c.e;
    }
}

// The three signs fade one after another, each seen at the middle of its window: zor is at 0.5 on
// beat 16, between 1 at beat 12 and 0 at beat 20, qesk at beat 35 and dorn at beat 43. The case at
// beat 60 checks that none of them comes back.
TEST(Part50Script, SignsFadeOverTheirWindows) {
    struct Case {
        float e;
        float zor, qesk, dorn;
    };
    for (const Case& c : {Case{0.0f, 1, 1, 1}, Case{12.0f, 1, 1, 1}, Case{16.0f, 0.5f, 1, 1},
                          Case{20.0f, 0, 1, 1}, Case{32.0f, 0, 1, 1}, Case{35.0f, 0, 0.5f, 1},
                          Case{38.0f, 0, 0, 1}, Case{43.0f, 0, 0, 0.5f}, Case{60.0f, 0, 0, 0}}) {
        const Part50Values v = part50Values(c.e);
        EXPECT_FLOAT_EQ(v.zor7, c.zor) << c.e;
        EXPECT_FLOAT_EQ(v.qesk7, c.qesk) << c.e;
        EXPECT_FLOAT_EQ(v.dorn7, c.dorn) << c.e;
    }
}

// The lines run one beat late, so at e = 0 the saws stand at e' = −1 with negative remainders.
TEST(Part50Script, FiringLinesAtTheStartAndWhenFullyShown) {
    const Part50Values start = part50Values(0.0f);
    EXPECT_FLOAT_EQ(start.tul11, -1.4375f);
    // The saw runs from -0.4 upwards by 0.55 over 8 beats. At e' = -1 the remainder is -1, so -1 /
    // 8 * 0.55 - 0.4 = -0.46875, which is below the saw's usual floor.
    EXPECT_FLOAT_EQ(start.tul8, -0.46875f);
    EXPECT_FLOAT_EQ(start.tulb11, 2.0f * (-11.0f / 12.0f)) << "no lower bound";
    EXPECT_FLOAT_EQ(start.tulb8, (1.0f - 2.75f / 8.0f) * 0.55f - 0.4f);
    EXPECT_FLOAT_EQ(start.tul4, 7.0f);
    EXPECT_FLOAT_EQ(start.tulb4, 7.0f);
    EXPECT_FLOAT_EQ(start.tulb10, -0.92f);
    // By beat 60 the growing values are held at their ends, 1 and 2, while the saw goes on: e' =
    // 59 leaves 3 beats of 8, hence the 0.375.
    const Part50Values late = part50Values(60.0f);
    EXPECT_FLOAT_EQ(late.tul11, 1.0f);
    EXPECT_FLOAT_EQ(late.tulb11, 2.0f);
    EXPECT_NEAR(late.tul8, 0.375f * 0.55f - 0.4f, 1e-6f);
}

TEST(Part50Script, RampsFollowEachOtherByNineTenthsOfABeat) {
    // Beat 1 is e' = 0. There ramp 0 stands at its start and ramp 1, 0.9 beats behind, has
    // remainder -0.9. Its saw climbs 5 in 8 beats, so it stands 0.5625 below -4.
    const Part50Values start = part50Values(1.0f);
    for (int k = 0; k < part50RampCount; ++k)
        EXPECT_FLOAT_EQ(start.ramp11[k], -8.0f) << k;
    EXPECT_FLOAT_EQ(start.ramp8[0], -4.0f);
    EXPECT_FLOAT_EQ(start.ramp8[1], -0.45f * 1.25f - 4.0f) << "negative remainder";
    const Part50Values half = part50Values(9.0f);
    EXPECT_FLOAT_EQ(half.ramp11[0], 0.5f * 9.0f - 8.0f);
    EXPECT_FLOAT_EQ(half.ramp8[0], -4.0f) << "the saw wraps every 8 beats";
    // Beat 20.6 is e' = 19.6; less four delays of 0.9 that leaves 16, the full length of a ramp.
    // Ramp 4 has only just reached 1, and the earlier ones must be held there.
    const Part50Values full = part50Values(17.0f + 0.9f * 4.0f);
    for (int k = 0; k < part50RampCount; ++k)
        EXPECT_FLOAT_EQ(full.ramp11[k], 1.0f) << k;
}

TEST(Part50Script, SlidesGrowForEightBeatsThenTurn) {
    struct Case {
        float e;
        float liru11, liru10, liru8;
    };
    // With e' = e - 1, liru11 climbs 0.875 a beat, from 2 to 5.5 in four beats. At e' = 8 it drops
    // to -4 and falls at the same rate, to -11 eight beats later, while liru10 changes sign.
    for (const Case& c : {Case{1.0f, 2.0f, -10.04f, 0.68f}, Case{5.0f, 5.5f, -10.04f, 0.68f - 3.459f * 0.5f},
                          Case{9.0f, -4.0f, 10.04f, 0.0f}, Case{17.0f, -11.0f, 10.04f, 0.0f}}) {
        const Part50Values v = part50Values(c.e);
        EXPECT_FLOAT_EQ(v.liru11, c.liru11) << c.e;
        EXPECT_FLOAT_EQ(v.liru10, c.liru10) << c.e;
        EXPECT_FLOAT_EQ(v.liru8, c.liru8) << c.e;
    }
    EXPECT_LT(part50Values(8.99f).liru10, 0.0f) << "the turn comes at e' = 8, not before";
}

TEST(Part50Script, CameraAtEverySwitch) {
    struct Case {
        float e;
        const wchar_t* node;
        const wchar_t* camera;
    };
    for (const Case& c :
         {Case{0.0f, L"Camera11-node", L"Camera11-camera"}, Case{7.99f, L"Camera11-node", L"Camera11-camera"},
          Case{8.0f, L"Camera08-node", L"Camera08-camera"},
          Case{25.99f, L"Camera08-node", L"Camera08-camera"},
          Case{26.0f, L"Camera10-node", L"Camera10-camera"},
          Case{31.99f, L"Camera10-node", L"Camera10-camera"},
          Case{32.0f, L"Camera07-node", L"Camera07-camera"},
          Case{48.0f, L"Camera09-node", L"Camera09-camera"},
          Case{55.99f, L"Camera09-node", L"Camera09-camera"},
          Case{56.0f, L"Camera07-node", L"Camera07-camera"},
          Case{104.0f, L"Camera07-node", L"Camera07-camera"}}) {
        const CameraIds ids = part50Camera(c.e);
        // Wrapping the ids in std::wstring compares their characters; two bare wchar_t pointers
        // would be compared by address.
        EXPECT_EQ(std::wstring(ids.node), c.node) << c.e;
        EXPECT_EQ(std::wstring(ids.camera), c.camera) << c.e;
    }
}

TEST(Part50Script, GridTimeRestartsJustAfterBeat32) {
    EXPECT_FLOAT_EQ(part50GridTime(0.0f), 0.75f * -22.5f);
    EXPECT_FLOAT_EQ(part50GridTime(22.5f), 0.0f);
    // Grid time is 0.75 * (e - 22.5) up to and including beat 32. After it the origin is 30.5,
    // eight beats later, so 32.5 gives 0.75 * 2.
    EXPECT_FLOAT_EQ(part50GridTime(32.0f), 0.75f * 9.5f);
    EXPECT_FLOAT_EQ(part50GridTime(32.5f), 0.75f * 2.0f);
    EXPECT_FLOAT_EQ(part50GridTime(104.0f), 0.75f * 73.5f);
}

TEST(NewCubeSystem, RecordsHoldCellCentresAndIndex) {
    NewCubeSystem cubes;
    const CubeInstanceRecord first = cubes.record(0, 0);
    EXPECT_FLOAT_EQ(first.u, 0.5f / 512.0f);
    EXPECT_FLOAT_EQ(first.v, 0.5f / 512.0f);
    EXPECT_FLOAT_EQ(first.index, 0.0f);
    // The first argument is the row and drives v, the second is the column and drives u. The index
    // is (row * 65 + column) / 4225, here 65 + 3 = 68, and stays below 1 even in the last cell.
    const CubeInstanceRecord row = cubes.record(1, 3);
    EXPECT_FLOAT_EQ(row.u, 3.5f / 512.0f);
    EXPECT_FLOAT_EQ(row.v, 1.5f / 512.0f);
    EXPECT_FLOAT_EQ(row.index, 68.0f / 4225.0f) << "rows of 65";
    const CubeInstanceRecord last = cubes.record(64, 64);
    EXPECT_FLOAT_EQ(last.u, 64.5f / 512.0f);
    EXPECT_FLOAT_EQ(last.index, 4224.0f / 4225.0f);
    EXPECT_EQ(last.zero, 0.0f);
}
