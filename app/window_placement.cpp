/*
 * Computes the show window's outer rectangle from a display mode; the system metrics are passed
 * in, so the calculation itself makes no system calls.
 */
#include "window_placement.h"

WindowMetrics systemWindowMetrics() {
    return {GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME), GetSystemMetrics(SM_CYCAPTION),
            GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN)};
}

WindowPlacement placeShowWindow(int modeWidth, int modeHeight, bool fullscreen,
                                const WindowMetrics& metrics) {
    if (fullscreen)
        return {0, 0, modeWidth, modeHeight};
    // With 8-pixel frames and a 23-pixel caption, 1280x720 becomes 1296x759; in a 1920x1017 area
    // it lands at (312, 129).
    const int width = modeWidth + 2 * metrics.frameWidth;
    const int height = modeHeight + 2 * metrics.frameHeight + metrics.captionHeight;
    // Integer division truncates toward zero: a window larger than the screen gets negative coordinates.
    return {(metrics.workAreaWidth - width) / 2, (metrics.workAreaHeight - height) / 2, width, height};
}
