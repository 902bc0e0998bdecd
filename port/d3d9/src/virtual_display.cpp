/*
 * Detects SDL's offscreen video driver and supplies the fixed display modes, all X8R8G8B8 at one
 * refresh rate, that stand in for a monitor's.
 */
#include "virtual_display.h"

#include <SDL.h>

#include <cstring>

namespace d3d9port {

namespace {

constexpr UINT virtualRefreshHz = 60;

struct Size {
    UINT width, height;
};

// 320 × 240 keeps golden frames of the whole show small and quick to render.
constexpr Size commonSizes[] = {{320, 240},   {640, 480},   {800, 600},  {1024, 768},  {1280, 720},
                                {1280, 1024}, {1366, 768},  {1600, 900}, {1680, 1050}, {1920, 1080},
                                {2560, 1080}, {2560, 1440}, {3840, 2160}};

} // namespace

bool virtualDisplay() {
    // SDL returns null while its video subsystem is not initialized, so the answer is false until
    // then.
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "offscreen") == 0;
}

std::vector<D3DDISPLAYMODE> virtualDisplayModes() {
    std::vector<D3DDISPLAYMODE> modes;
    for (const Size& size : commonSizes)
        modes.push_back({size.width, size.height, virtualRefreshHz, D3DFMT_X8R8G8B8});
    return modes;
}

// This size is also in commonSizes, so the desktop mode appears among virtualDisplayModes.
D3DDISPLAYMODE virtualDesktopMode() {
    return {1920, 1080, virtualRefreshHz, D3DFMT_X8R8G8B8};
}

} // namespace d3d9port
