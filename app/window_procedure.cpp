/*
 * Passes messages to the application, ignoring any result, and returns DefWindowProcW's answer;
 * WM_DESTROY skips the application and ends the message loop.
 */
#include "window_procedure.h"

#include "demo_app.h"

LRESULT showWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (DemoApp* app = DemoApp::instance())
        app->handleMessage(window, message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}
