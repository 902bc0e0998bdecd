#pragma once
// The corner hall on the application's device: one part driven through the frame director's order
// (update, depth-stencil, clear, begin, render, end) at chosen show beats.

#include "../assets/started_app.h"
#include "show/part54.h"

#include <d3d9.h>

#include <cstdint>
#include <vector>

class Part54Frames {
public:
    Part54Frames();
    ~Part54Frames();
    Part54Frames(const Part54Frames&) = delete;
    Part54Frames& operator=(const Part54Frames&) = delete;

    bool ready() const { return app.initCode == 0 && initCode == 0 && depthStencil != nullptr; }
    // The part's update at that show beat, after the director has bound frame target 0.
    void updateAt(float beat);
    // Updates and renders the part at that show beat; the result of ending the scene it left begun.
    HRESULT renderAt(float beat);
    FrameContext& context() { return frame; }
    IDirect3DDevice9* device() const { return app.app->direct3dDevice(); }
    DemoApp& demo() const { return *app.app; }
    IDirect3DSurface9* depth() const { return depthStencil; }
    const VAREVOZAZ::EFFECT::PartCamera& camera() const { return part.viewCamera(); }
    UINT width() const { return size.Width; }
    UINT height() const { return size.Height; }
    // Frame target i as RGBA bytes.
    std::vector<std::uint8_t> target(int i) const;

    int initCode = -1;

private:
    StartedApp app;
    VAREVOZAZ::EFFECT::Part54 part;
    FrameContext frame;
    IDirect3DSurface9* depthStencil = nullptr; // the picture depth-stencil the director would bind
    D3DSURFACE_DESC size{};
};
