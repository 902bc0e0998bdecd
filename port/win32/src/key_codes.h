#pragma once
// SDL key symbols to Windows virtual-key codes.

#include <windows.h>

#include <SDL_keycode.h>

namespace win32port {

// 0 for keys without a virtual-key code here.
UINT virtualKey(SDL_Keycode key);

} // namespace win32port
