#pragma once

#include <windows.h>

#include <cstdint>

// What the setup dialog chose; completed by the entry function and read by DemoApp::init.
struct SetupChoices {
    bool fullscreen;               // "&Fullscreen" when Start was pressed
    bool music;                    // "&Music" when Start was pressed
    bool vsync;                    // always set by Start: present at the display's refresh
    std::int32_t modeIndex;        // selected resolution; index into DemoApp's sorted mode list
    std::int32_t multisampleIndex; // index into the multisample list; always 0 ("None")
    HWND showWindow;               // the show window, stored once it exists
};
