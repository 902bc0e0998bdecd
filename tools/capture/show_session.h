#pragma once
// The real show started on the off-screen display, music off, its clock driven by the caller: each
// frame is rendered at the show time asked for, however long it takes to render.

#include "app/demo_app.h"

#include <cstdint>
#include <string>
#include <vector>

class ShowSession {
public:
    ShowSession() = default;
    ~ShowSession();
    ShowSession(const ShowSession&) = delete;
    ShowSession& operator=(const ShowSession&) = delete;

    // Empty on success, else what failed. The size must be one of the virtual monitor's modes.
    std::string start(int width, int height);
    // Renders the frame at this many nanoseconds after the show's first frame; times must not fall.
    // Without drawing the frame runs all its work but leaves every picture as it was. Renders nothing
    // once the show window has been closed (Ctrl-C, SIGTERM): see interrupted.
    std::string renderAt(std::int64_t nanosecondsSinceStart, bool drawn = true);
    bool interrupted() const { return quit; }
    std::string readFrame(std::vector<std::uint8_t>& rgba) const;
    float beats() const { return app->currentFrame().beats; }
    // One bit per part of the show's timeline, set when the part plays at this beat.
    std::uint32_t activeParts(float beat) const;

private:
    DemoApp* app = nullptr;
    HWND window = nullptr;
    bool quit = false; // WM_QUIT has arrived
};
