/*
 * Runs the setup dialog from one shared state, setupDialog. Opening it fills the controls and
 * starts a timer whose ticks move the window's opacity. Start and Exit do not close it: they
 * record a result and reverse the fade, and the tick that takes the opacity below zero ends the
 * dialog. The functions that change the state touch no window; the handlers around them make the
 * Win32 calls.
 */
#include "setup_dialog.h"

#include "demo_app.h"

#include <wingdi.h>

#include <cwchar>

SetupDialogState setupDialog;

namespace {

constexpr int opaqueAlpha = 255;
constexpr std::size_t modeTextLength = 256;

// The layered style must be on the window before its alpha can be set; OR-ing it in keeps the
// other extended styles. LOBYTE needs an alpha within 0 to 255, which advanceFade's clamping
// provides.
void setLayeredAlpha(HWND dialog, std::int32_t alpha) {
    SetWindowLongW(dialog, GWL_EXSTYLE,
                   GetWindowLongW(dialog, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_LAYERED));
    SetLayeredWindowAttributes(dialog, 0, LOBYTE(static_cast<ULONG_PTR>(alpha)), LWA_ALPHA);
}

void fillResolutionBox(HWND dialog, const DemoApp& app) {
    for (std::size_t i = 0; i < app.displayModeCount(); ++i) {
        const D3DDISPLAYMODE& mode = app.displayMode(i);
        wchar_t text[modeTextLength] = {};
        std::swprintf(text, modeTextLength, L"%dx%d (%dHz)", static_cast<int>(mode.Width),
                      static_cast<int>(mode.Height), static_cast<int>(mode.RefreshRate));
        // Inserting at position i keeps the rows in mode order even in a sorted box, so the
        // selected row can serve directly as modeIndex.
        SendDlgItemMessageW(dialog, resolutionBoxId, CB_INSERTSTRING, i, reinterpret_cast<LPARAM>(text));
    }
    SendDlgItemMessageW(dialog, resolutionBoxId, CB_SETCURSEL, app.defaultDisplayModeIndex(), 0);
}

INT_PTR initDialog(HWND dialog) {
    setLayeredAlpha(dialog, 0);
    SetTimer(dialog, fadeTimerId, 1, fadeTimerProcedure);
    if (const DemoApp* app = DemoApp::instance())
        fillResolutionBox(dialog, *app);
    CheckDlgButton(dialog, fullscreenBoxId, BST_CHECKED);
    CheckDlgButton(dialog, musicBoxId, BST_CHECKED);
    return FALSE;
}

INT_PTR start(HWND dialog, WPARAM command) {
    const DemoApp* app = DemoApp::instance();
    const LRESULT selection = SendDlgItemMessageW(dialog, resolutionBoxId, CB_GETCURSEL, 0, 0);
    const bool fullscreen = IsDlgButtonChecked(dialog, fullscreenBoxId) == BST_CHECKED;
    const bool music = IsDlgButtonChecked(dialog, musicBoxId) == BST_CHECKED;
    if (!pressStart(setupDialog, command, fullscreen, music, selection, app ? app->displayModeCount() : 0))
        return TRUE;
    // A second Start would negate the step again and turn the fade-out back into a fade-in.
    for (const int id : {startButtonId, exitButtonId, fullscreenBoxId, musicBoxId})
        EnableWindow(GetDlgItem(dialog, id), FALSE);
    return TRUE;
}

} // namespace

// From 255, a step of -5 reaches exactly 0 on tick 51, which does not end the dialog; tick 52
// gives -5, is clamped to 0 and returns true.
bool advanceFade(SetupDialogState& state) {
    state.fadeAlpha += state.fadeStep;
    if (state.fadeAlpha > opaqueAlpha) {
        state.fadeAlpha = opaqueAlpha;
    } else if (state.fadeAlpha < 0) {
        state.fadeAlpha = 0;
        return true;
    }
    return false;
}

// The resolution box can be empty (no graphics) or hold typed text; Start then has no mode to use and
// is refused, leaving Exit.
bool pressStart(SetupDialogState& state, WPARAM command, bool fullscreen, bool music, LRESULT selection,
                std::size_t modeCount) {
    if (selection < 0 || static_cast<std::size_t>(selection) >= modeCount)
        return false;
    state.choices.fullscreen = fullscreen;
    state.choices.vsync = true;
    state.choices.music = music;
    state.choices.modeIndex = static_cast<std::int32_t>(selection);
    state.choices.multisampleIndex = 0;
    state.setupResult = static_cast<std::int32_t>(command);
    state.fadeStep = -state.fadeStep;
    state.setupCancelled = false;
    return true;
}

void pressExit(SetupDialogState& state, WPARAM command) {
    state.setupCancelled = true;
    // A step of +5 becomes -10, so from 255 the fade-out ends on tick 26.
    state.fadeStep = state.fadeStep * -2;
    state.setupResult = static_cast<std::int32_t>(command);
}

INT_PTR setupDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG)
        return initDialog(dialog);
    if (message != WM_COMMAND)
        return FALSE;
    if (LOWORD(wParam) == startButtonId)
        return start(dialog, wParam);
    if (LOWORD(wParam) == exitButtonId) {
        pressExit(setupDialog, wParam);
        return TRUE;
    }
    return FALSE;
}

void fadeTimerProcedure(HWND dialog, UINT, UINT_PTR timerId, DWORD) {
    if (timerId != fadeTimerId)
        return;
    // EndDialog only flags the modal loop to stop; the window still exists for the alpha call
    // below.
    if (advanceFade(setupDialog))
        EndDialog(dialog, setupDialog.setupResult);
    setLayeredAlpha(dialog, setupDialog.fadeAlpha);
    GdiFlush();
}
