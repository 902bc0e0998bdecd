// Frames run without drawing (d3d9_skip_drawing.h).

#include "d3d9_skip_drawing.h"

#include "device.h"

namespace d3d9port {

HRESULT setDrawingSkipped(IDirect3DDevice9* device, bool skipped) {
    Device* ours = portDevice(device);
    if (ours == nullptr)
        return D3DERR_INVALIDCALL;
    ours->skipDrawing(skipped);
    return D3D_OK;
}

} // namespace d3d9port
