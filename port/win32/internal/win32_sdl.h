#pragma once
// What the other ports need from port/win32's windows: SDL is initialised in one place, and a window
// handle leads to its SDL window. Only ports include this header; the program never does.

#include <windows.h>

struct SDL_Window;

namespace win32port {

// Starts SDL's video and event subsystems once per process (respecting SDL_VIDEODRIVER, so the
// offscreen driver serves tests and the capture tool). False when no video driver can start.
bool initVideo();

// The SDL window behind a top-level window made by CreateWindowExW; null for any other handle.
SDL_Window* sdlWindow(HWND window);

// A device may outlive its window, as on Windows: a port rendering into a window holds its SDL window,
// and DestroyWindow then only hides it; the last release destroys it.
void holdSdlWindow(SDL_Window* window);
void releaseSdlWindow(SDL_Window* window);

} // namespace win32port
