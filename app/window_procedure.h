#pragma once

#include <windows.h>

// The show window's procedure: every message reaches the application object (if any) and then the
// default procedure; WM_DESTROY posts the quit message.
LRESULT showWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
