#include "termination.h"
#include "window_record.h"

#include <win32_sdl.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace win32port {

namespace {

// SDL falls back to its display-free drivers when no display answers; a program that was not asked
// for one of them has no screen to show anything on.
bool displayFreeDriverUnasked() {
    const char* current = SDL_GetCurrentVideoDriver();
    if (current == nullptr)
        return true;
    if (std::strcmp(current, "offscreen") != 0 && std::strcmp(current, "dummy") != 0)
        return false;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked == nullptr || std::strcmp(asked, current) != 0;
}

} // namespace

bool initVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        return true;
    // The show owns the screen while it runs: keep the screen saver out of the way.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    watchTerminationSignals();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return false;
    if (displayFreeDriverUnasked()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    return true;
}

SDL_Window* sdlWindow(HWND window) {
    if (!WindowTable::instance().isLive(window) || window->kind != WindowKind::TopLevel)
        return nullptr;
    return window->sdl;
}

void holdSdlWindow(SDL_Window* window) {
    WindowTable::instance().hold(window);
}

void releaseSdlWindow(SDL_Window* window) {
    WindowTable::instance().release(window);
}

} // namespace win32port
