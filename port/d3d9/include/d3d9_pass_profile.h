#pragma once
// Port extension (not part of Direct3D): what each pass of a frame costs, for benchmarks. While a
// profile runs, the device waits for the GL work queued so far whenever the destination of its work
// changes (other colour targets drawn into, a copy into another surface, a present), so each span's
// wall time is the cost of that pass: the calls made for it and the rendering they queued.

#include "d3d9.h"

#include <vector>

namespace d3d9port {

enum class PassKind {
    draw,    // draws and clears into one set of render targets
    copy,    // StretchRect into one surface
    present, // the back buffer to the window
};

struct PassSpan {
    PassKind kind = PassKind::draw;
    IDirect3DSurface9* target =
        nullptr;              // colour target 0 or the copy's destination (no reference); null at present
    unsigned targetCount = 0; // colour targets bound (draws); 1 for a copy
    bool depthBound = false;  // a depth-stencil surface bound (draws)
    UINT width = 0;           // of the target
    UINT height = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    int face = -1;           // cube face of the target, -1 for a 2D surface
    unsigned draws = 0;      // draw calls made
    unsigned clears = 0;     // Clear rectangles
    double milliseconds = 0; // from the end of the previous span to the end of its GL work
};

// Starts recording spans (after waiting for the work queued before). Fails for a foreign device.
HRESULT startPassProfile(IDirect3DDevice9* device);
// Ends the last span, stops recording and hands over the spans recorded since the start.
HRESULT stopPassProfile(IDirect3DDevice9* device, std::vector<PassSpan>& spans);

} // namespace d3d9port
