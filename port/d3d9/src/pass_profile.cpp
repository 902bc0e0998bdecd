// The pass profile extension (d3d9_pass_profile.h) and the device's spans.

#include "d3d9_pass_profile.h"

#include "device.h"

namespace d3d9port {

namespace {

PassSpan destinationOf(PassKind kind, Surface* target) {
    PassSpan span;
    span.kind = kind;
    span.target = target;
    // With nothing in slot 0, size, format and face keep PassSpan's defaults.
    if (target == nullptr)
        return span;
    span.width = target->width();
    span.height = target->height();
    span.format = target->storage().format().format;
    if (target->storage().shape().target == GL_TEXTURE_CUBE_MAP)
        span.face = int(target->face());
    return span;
}

} // namespace

void Device::profileSurface(PassKind kind, Surface* target) {
    // Outside a profile nothing is recorded, and the glFinish that ends a span is avoided.
    if (!profiler_.active())
        return;
    PassSpan span = destinationOf(kind, target);
    span.targetCount = target != nullptr ? 1 : 0;
    profiler_.enter(span);
}

void Device::profileTargets() {
    if (!profiler_.active())
        return;
    // Slot 0 alone supplies size, format and face; the other slots only add to the count, so
    // targets in slots 0 and 2 give targetCount 2.
    PassSpan span = destinationOf(PassKind::draw, targets_[0]);
    for (Surface* target : targets_)
        span.targetCount += target != nullptr ? 1 : 0;
    span.depthBound = depthStencil_ != nullptr;
    profiler_.enter(span);
}

HRESULT startPassProfile(IDirect3DDevice9* device) {
    Device* ours = portDevice(device);
    if (ours == nullptr)
        return D3DERR_INVALIDCALL;
    // Starting again during a profile drops the spans gathered so far.
    ours->profiler().start();
    return D3D_OK;
}

HRESULT stopPassProfile(IDirect3DDevice9* device, std::vector<PassSpan>& spans) {
    Device* ours = portDevice(device);
    // Without a running profile the call fails and leaves the caller's spans as they were.
    if (ours == nullptr || !ours->profiler().active())
        return D3DERR_INVALIDCALL;
    spans = ours->profiler().stop();
    return D3D_OK;
}

} // namespace d3d9port
