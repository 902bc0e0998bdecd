/*
 * Drives one part through single frames on the device of a started application. The constructor
 * builds the depth-stencil, the part and its spans; renderAt goes through updateAt, and target
 * reads back what was drawn. They share one FrameContext whose targets come from the application,
 * so the calls need ready() to be true first.
 */
#include "part54_frame.h"

#include <d3d9_readback.h>

Part54Frames::Part54Frames() {
    if (app.initCode != 0)
        return;
    frame = app.app->currentFrame();
    frame.targets[1]->GetDesc(&size);
    device()->CreateDepthStencilSurface(size.Width, size.Height, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, FALSE,
                                        &depthStencil, nullptr);
    initCode = part.init(static_cast<int>(size.Width), static_cast<int>(size.Height), 16.0f / 9.0f, device(),
                         128.0f);
    // Gives the spans 218 to 220, 222 to 224 and 226 to 228, with two idle beats after each.
    for (int i = 0; i < 3; ++i)
        part.addSpan(218.0f + 4.0f * static_cast<float>(i), 220.0f + 4.0f * static_cast<float>(i));
    part.addSpan(232.0f, 264.0f);
}

Part54Frames::~Part54Frames() {
    if (depthStencil != nullptr)
        depthStencil->Release();
}

void Part54Frames::updateAt(float beat) {
    frame.beats = beat;
    // At 128 beats a minute, beat 232 is 108.75 seconds.
    frame.seconds = beat * 60.0f / 128.0f;
    frame.deltaSeconds = 1.0f / 60.0f;
    frame.deltaBeats = frame.deltaSeconds * 128.0f / 60.0f;
    device()->SetRenderTarget(0, frame.targets[0]);
    part.update(frame);
}

HRESULT Part54Frames::renderAt(float beat) {
    updateAt(beat);
    IDirect3DDevice9* d = device();
    d->SetDepthStencilSurface(depthStencil);
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    d->BeginScene();
    part.render(frame);
    return d->EndScene();
}

std::vector<std::uint8_t> Part54Frames::target(int i) const {
    std::vector<std::uint8_t> rgba;
    d3d9port::readSurfaceRgba8(frame.targets[i], rgba);
    return rgba;
}
