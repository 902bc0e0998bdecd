#pragma once
// A DemoApp started on the off-screen display in a 1280 × 1024 window, music off.

#include "app/demo_app.h"

#include <memory>

struct StartedApp {
    StartedApp();
    ~StartedApp();
    int initCode = -1;
    DemoApp* app = nullptr;
};

// The one application of a benchmark program: started on first use on the off-screen display with the
// dummy audio driver; the program aborts when the start-up fails.
StartedApp* benchmarkApp();
