#pragma once
// The show's message loop: window messages always come first; a frame is rendered only when the
// queue is empty, so the loop never waits and is paced by the presentation interval alone.

#include <windows.h>

template <class App>
void runMessageLoop(App& app) {
    MSG message{};
    while (!app.quitRequested()) {
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT)
                return;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        } else {
            app.renderFrame();
        }
    }
}
