#pragma once
// SDL's offscreen driver has no monitor: its one mode is a placeholder. The adapter then stands for a
// virtual monitor with the common modes at 60 Hz and a 1920 × 1080 desktop, so that programs rendering
// without a display (tests, the capture tool) can choose a resolution the way a viewer would.

#include <d3d9.h>

#include <vector>

namespace d3d9port {

bool virtualDisplay();
std::vector<D3DDISPLAYMODE> virtualDisplayModes();
D3DDISPLAYMODE virtualDesktopMode();

} // namespace d3d9port
