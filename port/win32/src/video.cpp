#include "window_record.h"

#include <win32_sdl.h>

#include <SDL.h>

namespace win32port {

bool initVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        return true;
    // The show owns the screen while it runs: keep the compositor and screen saver out of the way.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

SDL_Window* sdlWindow(HWND window) {
    if (!WindowTable::instance().isLive(window) || window->kind != WindowKind::TopLevel)
        return nullptr;
    return window->sdl;
}

} // namespace win32port
