/*
 * Takes the program from the setup dialog to the end of the show. The application object exists
 * before the dialog so that the mode list is filled when a resolution is chosen, and the chosen
 * index is later looked up in that same list. The window is created next and handed to init
 * through the choices, and only a complete start-up reaches the message loop.
 */
#include "demo_app.h"
#include "message_loop.h"
#include "setup_dialog.h"
#include "window_placement.h"
#include "window_procedure.h"

namespace {

constexpr WORD iconResource = 126;
const wchar_t* const className = L"Demo";
const wchar_t* const windowTitle = L"Vostra by Ostrelin";

bool registerShowClass(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_CLASSDC;
    windowClass.lpfnWndProc = showWindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(iconResource));
    windowClass.hIconSm = LoadIconW(instance, MAKEINTRESOURCEW(iconResource));
    windowClass.lpszClassName = className;
    return RegisterClassExW(&windowClass) != 0;
}

// The mode supplies the requested size, while placeShowWindow turns it into the outer rectangle
// for windowed or full-screen display.
HWND createShowWindow(HINSTANCE instance, const D3DDISPLAYMODE& mode, bool fullscreen) {
    const WindowPlacement place = placeShowWindow(static_cast<int>(mode.Width), static_cast<int>(mode.Height),
                                                  fullscreen, systemWindowMetrics());
    return CreateWindowExW(WS_EX_APPWINDOW, className, windowTitle, WS_CAPTION | WS_SYSMENU, place.x, place.y,
                           place.width, place.height, GetDesktopWindow(), nullptr, instance, nullptr);
}

} // namespace

int wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int showCommand) {
    auto* app = new DemoApp(0.0f);
    app->enumerateDisplayModes();
    // The dialog is modal, so its procedure has finished writing setupDialog when this call
    // returns.
    DialogBoxParamW(instance, MAKEINTRESOURCEW(setupDialogTemplate), nullptr, setupDialogProcedure, 0);
    if (setupDialog.setupCancelled)
        return 0;
    if (!registerShowClass(instance)) {
        MessageBoxW(nullptr, L"Failed to register window class.", L"Error!", MB_OK);
        return 0;
    }
    // A reference, not a copy: the window handle stored below lands in the same object that init
    // receives.
    SetupChoices& choices = setupDialog.choices;
    // Without graphics the mode list is empty and no mode can be taken: that is the device failure.
    if (choices.modeIndex < 0 || static_cast<std::size_t>(choices.modeIndex) >= app->displayModeCount()) {
        MessageBoxW(nullptr, L"Init error", L"Failed", MB_OK);
        return 0;
    }
    HWND window = createShowWindow(instance, app->displayMode(static_cast<std::size_t>(choices.modeIndex)),
                                   choices.fullscreen);
    if (window == nullptr) {
        MessageBoxW(nullptr, L"Failed to create window.", L"Error!", MB_OK);
        return 0;
    }
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    choices.showWindow = window;
    const int code = app->init(choices);
    // A music failure ends the program without the message box that the other failure codes get.
    if (code == musicFailed)
        return 0;
    if (code != started) {
        MessageBoxW(nullptr, L"Init error", L"Failed", MB_OK);
        return 0;
    }
    runMessageLoop(*app);
    app->shutdown();
    delete app;
    UnregisterClassW(className, instance);
    return 0;
}
