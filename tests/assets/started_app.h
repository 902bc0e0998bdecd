#pragma once
// A DemoApp started on the off-screen display in a 1280 × 1024 window, music off.

#include "app/demo_app.h"

#include <functional>
#include <memory>

struct StartedApp {
    // beforeInit runs after the display modes are enumerated and the window is made, right before init.
    explicit StartedApp(const std::function<void()>& beforeInit = {});
    ~StartedApp();
    int initCode = -1;
    DemoApp* app = nullptr;
};

// The application the tests of one program share, started on first use and kept to the process's
// end. The resource and shader managers keep what they made on the first device of the process, so a
// second application would draw with the first one's effects and textures; a test that needs a
// start-up or a device of its own runs in a fresh process instead (tests/support/fresh_process.h).
StartedApp& sharedApp();

// The one application of a benchmark program: started on first use on the off-screen display with the
// dummy audio driver; the program aborts when the start-up fails.
StartedApp* benchmarkApp();
