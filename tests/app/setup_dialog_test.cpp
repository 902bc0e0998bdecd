/*
 * Drives the setup dialog's fade tick by tick, without a window. A new state starts at alpha 0 and
 * rises by 5 a tick to 255; an accepted start or an exit makes the step negative, and the tick
 * that would take the alpha below zero reports the end. The helpers count ticks, so the tests fix
 * durations as well as results.
 */
#include "app/setup_dialog.h"

#include <gtest/gtest.h>

namespace {

// Gives −1 when the limit passes first, as for a fade that stays at 255.
int ticksUntilEnd(SetupDialogState& state, int limit = 10000) {
    for (int tick = 1; tick <= limit; ++tick)
        if (advanceFade(state))
            return tick;
    return -1;
}

// Has no limit, so the state must be fading in or already opaque.
int ticksUntilOpaque(SetupDialogState& state) {
    int ticks = 0;
    while (state.fadeAlpha < 255) {
        advanceFade(state);
        ++ticks;
    }
    return ticks;
}

} // namespace

TEST(SetupFade, OpaqueAfter51TicksAndStaysThere) {
    SetupDialogState state;
    EXPECT_EQ(ticksUntilOpaque(state), 51);
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(advanceFade(state));
    EXPECT_EQ(state.fadeAlpha, 255);
}

TEST(SetupFade, StartFadesOutIn52TicksExitIn26) {
    SetupDialogState started;
    ticksUntilOpaque(started);
    ASSERT_TRUE(pressStart(started, MAKELONG(IDOK, BN_CLICKED), true, false, 3, 5));
    // 51 ticks of 5 take 255 to 0; the 52nd would go below zero, so it ends the fade and the alpha
    // stays 0.
    EXPECT_EQ(ticksUntilEnd(started), 52);
    EXPECT_EQ(started.fadeAlpha, 0);
    EXPECT_FALSE(started.setupCancelled);
    EXPECT_EQ(started.setupResult, IDOK);
    EXPECT_TRUE(started.choices.fullscreen);
    EXPECT_FALSE(started.choices.music);
    EXPECT_TRUE(started.choices.vsync);
    EXPECT_EQ(started.choices.modeIndex, 3);
    EXPECT_EQ(started.choices.multisampleIndex, 0);

    SetupDialogState exited;
    ticksUntilOpaque(exited);
    pressExit(exited, IDCANCEL);
    EXPECT_EQ(exited.fadeStep, -10);
    // 25 ticks of 10 leave 5, and the 26th passes zero.
    EXPECT_EQ(ticksUntilEnd(exited), 26);
    EXPECT_TRUE(exited.setupCancelled);
}

TEST(SetupFade, ExitDuringFadeInReversesFromTheAlphaReached) {
    SetupDialogState state;
    for (int i = 0; i < 10; ++i)
        advanceFade(state);
    ASSERT_EQ(state.fadeAlpha, 50);
    pressExit(state, IDCANCEL);
    EXPECT_EQ(ticksUntilEnd(state), 6); // 40, 30, 20, 10, 0, then below zero
}

TEST(SetupStart, RefusedWithoutAValidSelection) {
    // No selection (−1), an empty list, and an index equal to the count: a valid index is below
    // modeCount.
    for (const LRESULT selection : {LRESULT(CB_ERR), LRESULT(0), LRESULT(5)}) {
        SetupDialogState state;
        const std::size_t modeCount = selection == 0 ? 0 : 5;
        EXPECT_FALSE(pressStart(state, IDOK, true, true, selection, modeCount)) << selection;
        EXPECT_EQ(state.fadeStep, 5);
        EXPECT_EQ(state.setupResult, 0);
    }
}
