/*
 * Implements top-level windows on SDL. RegisterClassExW stores a class, CreateWindowExW copies
 * what it needs from it into a new record, and the WindowTable then vouches for the handle. Most
 * other calls go through sdlWindow or isLive, so stale, null and desktop handles are turned away
 * before SDL is reached. DestroyWindow ends the SDL window but leaves the record in place.
 */
#include "icon.h"
#include "utf8.h"
#include "window_record.h"

#include <win32_sdl.h>

#include <SDL.h>

#include <map>
#include <string>

namespace {

struct WindowClass {
    WNDCLASSEXW description;
    std::wstring name;
};

// Registered classes by name; the instance is not part of the key since the process has one module.
std::map<std::wstring, WindowClass>& classes() {
    static std::map<std::wstring, WindowClass> registered;
    return registered;
}

// The outer size asked for includes the frame and caption of a captioned window; SDL sizes the
// client area, so take them off again.
SDL_Rect clientRect(DWORD style, int x, int y, int width, int height) {
    // WS_CAPTION consists of two bits, and both must be set. A captioned 640 x 480 window at (100,
    // 100) becomes a 632 x 452 client area at (104, 124).
    if ((style & WS_CAPTION) != WS_CAPTION)
        return {x, y, width, height};
    const int frameX = GetSystemMetrics(SM_CXFRAME);
    const int frameY = GetSystemMetrics(SM_CYFRAME);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    return {x + frameX, y + frameY + caption, width - 2 * frameX, height - 2 * frameY - caption};
}

void applyIcon(SDL_Window* window, HICON icon) {
    if (SDL_Surface* image = win32port::iconSurface(icon)) {
        SDL_SetWindowIcon(window, image);
        // SDL keeps its own copy of the icon, so the surface can go.
        SDL_FreeSurface(image);
    }
}

} // namespace

ATOM RegisterClassExW(const WNDCLASSEXW* windowClass) {
    if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXW) ||
        windowClass->lpszClassName == nullptr || windowClass->lpfnWndProc == nullptr)
        return 0;
    const std::wstring name = windowClass->lpszClassName;
    // A name already registered is refused, not replaced.
    if (classes().count(name) != 0)
        return 0;
    // The description is copied with its pointers as they are; the separate name string keeps the
    // class name independent of the caller's buffer.
    classes()[name] = {*windowClass, name};
    return static_cast<ATOM>(0xC000 + classes().size());
}

// Existing windows are unaffected, since their records hold their own class name and procedure.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
    return className != nullptr && classes().erase(className) != 0;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU, HINSTANCE, LPVOID) {
    // The class is checked first, so an unknown name does not start the video system, and the
    // lookup with [] below cannot insert an empty class.
    if (className == nullptr || classes().count(className) == 0 || !win32port::initVideo())
        return nullptr;
    const WindowClass& windowClass = classes()[className];
    const SDL_Rect client = clientRect(style, x, y, width, height);
    // A captioned window no larger than its frame has no client area left, for example one 8 wide,
    // and is refused.
    if (client.w <= 0 || client.h <= 0)
        return nullptr;
    // The window starts hidden; ShowWindow makes it visible.
    SDL_Window* sdl = SDL_CreateWindow(win32port::toUtf8(title).c_str(), client.x, client.y, client.w,
                                       client.h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (sdl == nullptr)
        return nullptr;
    applyIcon(sdl, windowClass.description.hIcon);
    auto* record = new HWND__{};
    record->kind = WindowKind::TopLevel;
    record->style = style;
    record->exStyle = exStyle;
    record->parent = parent;
    record->className = windowClass.name;
    record->procedure = windowClass.description.lpfnWndProc;
    record->sdl = sdl;
    return win32port::WindowTable::instance().add(record);
}

BOOL DestroyWindow(HWND window) {
    if (!win32port::WindowTable::instance().isLive(window) || window->kind != WindowKind::TopLevel)
        return FALSE;
    // WM_DESTROY is sent while the window is still live, so the procedure can use its handle and
    // SDL window. Only afterwards is the SDL window retired and the record marked, from when
    // IsWindow returns FALSE.
    window->procedure(window, WM_DESTROY, 0, 0);
    win32port::WindowTable::instance().retire(window->sdl);
    window->sdl = nullptr;
    window->destroyed = true;
    return TRUE;
}

BOOL ShowWindow(HWND window, int command) {
    SDL_Window* sdl = win32port::sdlWindow(window);
    if (sdl == nullptr)
        return FALSE;
    // Read before the change, because the result is the previous visibility, not success.
    const bool wasVisible = (SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN) != 0;
    if (command == SW_HIDE) {
        SDL_HideWindow(sdl);
    } else {
        SDL_ShowWindow(sdl);
        SDL_RaiseWindow(sdl);
    }
    return wasVisible;
}

// Paints nothing; it only tells whether the handle is a live top-level window.
BOOL UpdateWindow(HWND window) {
    return win32port::sdlWindow(window) != nullptr;
}

BOOL IsWindow(HWND window) {
    return win32port::WindowTable::instance().isLive(window);
}

// This handle passes IsWindow but has no SDL window, so calls such as ShowWindow return FALSE for
// it.
HWND GetDesktopWindow() {
    return win32port::WindowTable::instance().desktop();
}

BOOL GetClientRect(HWND window, RECT* rect) {
    SDL_Window* sdl = win32port::sdlWindow(window);
    if (sdl == nullptr || rect == nullptr)
        return FALSE;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(sdl, &width, &height);
    *rect = {0, 0, width, height};
    return TRUE;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM, LPARAM) {
    // Closing destroys the window at once, so its procedure receives WM_DESTROY before this call
    // returns.
    if (message == WM_CLOSE)
        DestroyWindow(window);
    return 0;
}
