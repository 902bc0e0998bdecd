#pragma once
// Timers run in GTK's main loop, which turns inside modal dialogs and message boxes.

#include <windows.h>

namespace win32port {

// Removes every timer of a window (a destroyed window keeps none).
void killTimers(HWND window);

} // namespace win32port
