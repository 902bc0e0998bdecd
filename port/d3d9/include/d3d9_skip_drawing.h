#pragma once
// Port extension (not part of Direct3D): a device that runs a frame's work but draws nothing, for the
// capture tool, which reaches a late frame by running every frame before it without the cost of
// rasterising them.
//
// While drawing is skipped every call behaves as usual — state, resources, locks and uploads, effect
// parameters and their validation, result codes — except that DrawPrimitive, DrawIndexedPrimitive,
// Clear, StretchRect and Present change no pixel: every surface keeps what it held.

#include "d3d9.h"

namespace d3d9port {

// D3DERR_INVALIDCALL for a device that is not the port's.
HRESULT setDrawingSkipped(IDirect3DDevice9* device, bool skipped);

} // namespace d3d9port
