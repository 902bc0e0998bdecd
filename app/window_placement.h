#pragma once
// Where the show window goes: a windowed mode gets the frame and caption around the mode's size and
// is centred in the work area; full screen covers the screen from the origin.

#include <windows.h>

struct WindowMetrics {
    int frameWidth;     // SM_CXFRAME
    int frameHeight;    // SM_CYFRAME
    int captionHeight;  // SM_CYCAPTION
    int workAreaWidth;  // SM_CXFULLSCREEN
    int workAreaHeight; // SM_CYFULLSCREEN
};

struct WindowPlacement {
    int x;
    int y;
    int width;
    int height;
};

WindowMetrics systemWindowMetrics();
WindowPlacement placeShowWindow(int modeWidth, int modeHeight, bool fullscreen, const WindowMetrics& metrics);
