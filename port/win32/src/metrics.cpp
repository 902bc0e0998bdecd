#include <windows.h>

#include <win32_sdl.h>

#include <SDL.h>

namespace {

// The window manager draws the frame, and its size is unknown before a window exists; the classic
// metrics stand in, and CreateWindowExW takes them off again so the client area is what was asked.
constexpr int frameWidth = 4;
constexpr int frameHeight = 4;
constexpr int captionHeight = 20;

SDL_Rect usableBounds() {
    SDL_Rect bounds{0, 0, 0, 0};
    if (win32port::initVideo() && SDL_GetDisplayUsableBounds(0, &bounds) != 0)
        SDL_GetDisplayBounds(0, &bounds);
    return bounds;
}

SDL_Rect screenBounds() {
    SDL_Rect bounds{0, 0, 0, 0};
    if (win32port::initVideo())
        SDL_GetDisplayBounds(0, &bounds);
    return bounds;
}

} // namespace

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXFRAME:
        return frameWidth;
    case SM_CYFRAME:
        return frameHeight;
    case SM_CYCAPTION:
        return captionHeight;
    case SM_CXSCREEN:
        return screenBounds().w;
    case SM_CYSCREEN:
        return screenBounds().h;
    case SM_CXFULLSCREEN:
        return usableBounds().w;
    case SM_CYFULLSCREEN:
        return usableBounds().h - captionHeight;
    default:
        return 0;
    }
}
