/*
 * Picks a display mode, makes a window and runs DemoApp's init, leaving the outcome in initCode
 * for callers to check. Both accessors hand out one lazily built instance, which is never deleted.
 */
#include "started_app.h"

#include "app/window_procedure.h"

#include <cstdlib>

StartedApp::StartedApp(const std::function<void()>& beforeInit) {
    app = new DemoApp(0.0f);
    app->enumerateDisplayModes();
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = showWindowProcedure;
    windowClass.lpszClassName = L"Demo";
    RegisterClassExW(&windowClass);
    SetupChoices choices{};
    choices.vsync = true;
    choices.modeIndex = -1;
    // The loop runs on after a match, so with matches at 3 and 7 modeIndex ends as 7.
    for (std::size_t i = 0; i < app->displayModeCount(); ++i)
        if (app->displayMode(i).Width == 1280 && app->displayMode(i).Height == 1024)
            choices.modeIndex = static_cast<std::int32_t>(i);
    // Without a match initCode stays -1 and no window is made; benchmarkApp turns that into an
    // abort.
    if (choices.modeIndex < 0)
        return;
    choices.showWindow = CreateWindowExW(0, L"Demo", L"Vostra by Ostrelin", WS_CAPTION | WS_SYSMENU, 0, 0,
                                         1288, 1048, nullptr, nullptr, nullptr, nullptr);
    if (beforeInit)
        beforeInit();
    initCode = app->init(choices);
}

StartedApp::~StartedApp() {
    delete app;
}

StartedApp& sharedApp() {
    static StartedApp* const started = new StartedApp;
    return *started;
}

StartedApp* benchmarkApp() {
    static StartedApp* started = [] {
        // Set before sharedApp(), whose first call does the start-up that needs these drivers.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        StartedApp& shared = sharedApp();
        if (shared.initCode != 0)
            std::abort();
        return &shared;
    }();
    return started;
}
