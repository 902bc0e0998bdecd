/*
 * Maps window handles to SDL window ids and decides when an SDL window may really be destroyed.
 * Entries are never removed from the live map; the destroyed flag on the record is what ends a
 * window's life here.
 */
#include "window_record.h"

#include <SDL.h>

namespace win32port {

// Never destroyed: window records outlive their windows so stale handles stay recognisable.
WindowTable& WindowTable::instance() {
    static WindowTable* const table = new WindowTable();
    return *table;
}

HWND WindowTable::add(HWND__* record) {
    live_[record] = record->sdl != nullptr ? SDL_GetWindowID(record->sdl) : 0;
    return record;
}

HWND WindowTable::fromSdlId(unsigned sdlWindowId) const {
    for (const auto& [window, id] : live_)
        if (id == sdlWindowId && !window->destroyed)
            return window;
    return nullptr;
}

bool WindowTable::isLive(HWND window) const {
    if (window == &desktop_)
        return true;
    // Looks the handle up by address before reading it, so an unknown pointer is never
    // dereferenced.
    const auto found = live_.find(window);
    return found != live_.end() && !found->first->destroyed;
}

std::vector<HWND> WindowTable::liveTopLevels() const {
    std::vector<HWND> windows;
    for (const auto& [window, id] : live_)
        if (window->kind == WindowKind::TopLevel && !window->destroyed)
            windows.push_back(window);
    return windows;
}

void WindowTable::release(SDL_Window* window) {
    const auto held = holds_.find(window);
    // With two holds, the first release leaves one and returns; the second goes on to destroy the
    // window, if it was retired.
    if (held == holds_.end() || --held->second > 0)
        return;
    holds_.erase(held);
    if (retired_.erase(window) != 0)
        SDL_DestroyWindow(window);
}

void WindowTable::retire(SDL_Window* window) {
    if (holds_.count(window) == 0) {
        SDL_DestroyWindow(window);
        return;
    }
    SDL_HideWindow(window);
    retired_.insert(window);
}

} // namespace win32port
