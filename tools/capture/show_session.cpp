/*
 * Runs the real DemoApp on an off-screen display under a virtual clock. start creates the app,
 * picks the display mode, makes the window and initialises the show. After that, renderAt sets the
 * clock and renders one frame, and readFrame copies its pixels from the back buffer. These calls
 * use app unchecked, so start must have succeeded first.
 */
#include "show_session.h"

#include "app/show_timing.h"
#include "app/window_placement.h"
#include "app/window_procedure.h"

#include "show/timeline.h"

#include <d3d9_readback.h>
#include <d3d9_skip_drawing.h>
#include <win32_virtual_clock.h>

#include <cstdlib>

namespace {

// Any fixed origin: the show's clock counts from its first frame.
constexpr std::int64_t clockOrigin = 1'000'000'000;

std::string narrow(const std::wstring& text) {
    return {text.begin(), text.end()};
}

// False once WM_QUIT has arrived.
bool dispatchPendingMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            return false;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

} // namespace

// The app is deleted while the window it was given still exists. IsWindow covers a window that was
// never created or is already closed.
ShowSession::~ShowSession() {
    delete app;
    if (IsWindow(window))
        DestroyWindow(window);
    win32port::useRealClock();
}

std::string ShowSession::start(int width, int height) {
    // Set before the app exists, because SDL reads the variable when its video part starts; the 1
    // replaces a value from the caller's environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    win32port::useVirtualClock(clockOrigin);
    app = new DemoApp(0.0f);
    app->enumerateDisplayModes();
    SetupChoices choices{};
    // Stays −1 when no mode has the asked size, which is reported below.
    choices.modeIndex = -1;
    for (std::size_t i = 0; i < app->displayModeCount(); ++i)
        if (app->displayMode(i).Width == UINT(width) && app->displayMode(i).Height == UINT(height))
            choices.modeIndex = static_cast<std::int32_t>(i);
    if (app->displayModeCount() == 0)
        return "no off-screen display (is EGL with Mesa installed?)";
    if (choices.modeIndex < 0)
        return std::to_string(width) + "x" + std::to_string(height) +
               " is not a mode of the virtual monitor (see --help)";
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = showWindowProcedure;
    windowClass.lpszClassName = L"Demo";
    RegisterClassExW(&windowClass);
    const WindowPlacement place = placeShowWindow(width, height, false, systemWindowMetrics());
    window = CreateWindowExW(0, L"Demo", L"Vostra by Ostrelin", WS_CAPTION | WS_SYSMENU, place.x, place.y,
                             place.width, place.height, nullptr, nullptr, nullptr, nullptr);
    if (window == nullptr)
        return "cannot create the show window";
    choices.showWindow = window;
    if (const int code = app->init(choices); code != 0)
        return "the show did not start (init code " + std::to_string(code) + ": " +
               narrow(app->lastErrorText()) + ")";
    return "";
}

std::string ShowSession::renderAt(std::int64_t nanosecondsSinceStart, bool drawn) {
    // PeekMessageW removes WM_QUIT from the queue, so it is seen once; quit keeps it for all later
    // calls, which then skip the queue.
    quit = quit || !dispatchPendingMessages();
    if (quit)
        return "";
    if (FAILED(d3d9port::setDrawingSkipped(app->direct3dDevice(), !drawn)))
        return "the device cannot run frames without drawing";
    // The clock must be set before renderFrame, which takes its show time from it.
    win32port::useVirtualClock(clockOrigin + nanosecondsSinceStart);
    if (FAILED(app->renderFrame()))
        return "a frame failed to render";
    // A request to quit at or after the end beat is the show's normal end; before it, the show has
    // failed.
    if (app->quitRequested() && app->currentFrame().beats < showEndBeat)
        return "the show stopped early (" + narrow(app->lastErrorText()) + ")";
    return "";
}

std::uint32_t ShowSession::activeParts(float beat) const {
    const VAREVOZAZ::EFFECT::Timeline& timeline = *app->showTimeline();
    std::uint32_t parts = 0;
    // Bit i stands for timeline entry i, so the 32-bit mask has room for 32 entries.
    for (std::size_t i = 0; i < timeline.size(); ++i)
        if (timeline.at(i)->isActive(&beat))
            parts |= 1u << i;
    return parts;
}

std::string ShowSession::readFrame(std::vector<std::uint8_t>& rgba) const {
    if (FAILED(d3d9port::readSurfaceRgba8(app->backBufferSurface(), rgba)))
        return "cannot read the back buffer";
    return "";
}
