#pragma once
// The modal "Setup" dialog (template 101): resolution, full screen, music; fades in and out.

#include "setup_choices.h"

#include <windows.h>

#include <cstdint>

constexpr int setupDialogTemplate = 101;
constexpr int startButtonId = IDOK;
constexpr int exitButtonId = IDCANCEL;
constexpr int fullscreenBoxId = 1006;
constexpr int musicBoxId = 1008;
constexpr int resolutionBoxId = 1017;
constexpr UINT_PTR fadeTimerId = 1;

// The dialog's process-wide state: its fade, how it ended, and the choices it filled.
struct SetupDialogState {
    std::int32_t fadeAlpha = 0;   // opacity, 0 invisible … 255 opaque
    std::int32_t fadeStep = 5;    // added every tick: +5 fading in, −5 after Start, −10 after Exit
    bool setupCancelled = false;  // set by Exit, cleared by Start
    std::int32_t setupResult = 0; // command value that ends the dialog when the fade-out completes
    SetupChoices choices{};
};

extern SetupDialogState setupDialog;

// One fade tick: adds the step, clamps at opaque, and reports true when the alpha fell below zero
// (clamped to 0), which is when the dialog ends.
bool advanceFade(SetupDialogState& state);

// Start refused when nothing valid is selected; returns whether the command was taken.
bool pressStart(SetupDialogState& state, WPARAM command, bool fullscreen, bool music, LRESULT selection,
                std::size_t modeCount);
void pressExit(SetupDialogState& state, WPARAM command);

INT_PTR setupDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void fadeTimerProcedure(HWND dialog, UINT message, UINT_PTR timerId, DWORD time);
