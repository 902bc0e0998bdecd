// Render targets, the depth-stencil surface, clears and copies between surfaces.

#include "device.h"
#include "fault_injection.h"

#include <algorithm>

namespace d3d9port {

namespace {

// Binds the colour targets and the depth-stencil surface, clears them and copies between surfaces.
// Binding only swaps references and marks dirtyFramebuffer; currentFramebuffer later turns the
// bound surfaces into a key for the framebuffer cache. Clears and blits overwrite GL state that
// also belongs to draws, so they go through gl_ and mark those groups dirty, and the next flush
// puts the program's values back. StretchRect does the checking and copySurface the blit,
// resolving a multisampled source first where GL cannot blit it directly.
Rect intersect(const Rect& a, const Rect& b) {
    const GLint left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const GLint right = std::min(a.x + a.width, b.x + b.width),
                bottom = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet give a size of zero, not a negative one: spans 0 to 10 and 20 to
    // 30 have left 20 and right 10, so the width becomes 0. clearRect then has nothing to do.
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

Rect toRect(const RECT& r) {
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

bool insideSurface(const RECT& r, const Surface& s) {
    // The sign and order tests come before the casts: once left >= 0 and left < right hold, right
    // is positive and cannot wrap as a UINT. Empty and mirrored rectangles fail.
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && UINT(r.right) <= s.width() &&
           UINT(r.bottom) <= s.height();
}

void colourValue(D3DCOLOR colour, GLfloat rgba[4]) {
    // D3DCOLOR packs alpha, red, green and blue from the top byte down, while GL wants red first:
    // 0x80FF0000 becomes 1, 0, 0 and about 0.502.
    rgba[0] = float((colour >> 16) & 0xFF) / 255.0f;
    rgba[1] = float((colour >> 8) & 0xFF) / 255.0f;
    rgba[2] = float(colour & 0xFF) / 255.0f;
    rgba[3] = float(colour >> 24) / 255.0f;
}

} // namespace

HRESULT Device::SetRenderTarget(DWORD index, IDirect3DSurface9* surface) {
    Surface* ours = portSurface(surface);
    // A pointer that goes in non-null and comes back null is a surface this port did not make.
    // Target 0 can be replaced but not unbound; the other targets accept null.
    if (index >= colourTargetCount || (surface != nullptr && ours == nullptr) ||
        (index == 0 && ours == nullptr))
        return D3DERR_INVALIDCALL;
    if (ours != nullptr && (ours->isDepth() || ours->storage().format().kind != FormatKind::Colour ||
                            !ours->storage().format().renderable))
        return D3DERR_INVALIDCALL;
    // The new reference is taken before the old one is released, so binding the surface that is
    // already bound cannot drop its last reference.
    if (ours != nullptr)
        ours->AddRef();
    if (targets_[index] != nullptr)
        targets_[index]->Release();
    targets_[index] = ours;
    dirty_ |= dirtyFramebuffer;
    // Changing target 0 discards the program's viewport, so a program that wants another one must
    // set it after this call. The dereference is valid because a null target 0 was refused above.
    if (index == 0)
        resetViewportTo(*ours);
    return D3D_OK;
}

HRESULT Device::GetRenderTarget(DWORD index, IDirect3DSurface9** surface) {
    if (surface == nullptr)
        return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (const HRESULT fault = injectedFailure(FaultCall::getRenderTarget); FAILED(fault))
        return fault;
    if (index >= colourTargetCount)
        return D3DERR_INVALIDCALL;
    // An empty slot is reported as D3DERR_NOTFOUND with a null result. On success the caller gets
    // a reference of its own to release.
    if (targets_[index] == nullptr)
        return D3DERR_NOTFOUND;
    *surface = targets_[index];
    (*surface)->AddRef();
    return D3D_OK;
}

// Null is accepted and unbinds the surface, after which Clear refuses depth and stencil flags.
HRESULT Device::SetDepthStencilSurface(IDirect3DSurface9* surface) {
    Surface* ours = portSurface(surface);
    if ((surface != nullptr && ours == nullptr) || (ours != nullptr && !ours->isDepth()))
        return D3DERR_INVALIDCALL;
    if (ours != nullptr)
        ours->AddRef();
    if (depthStencil_ != nullptr)
        depthStencil_->Release();
    depthStencil_ = ours;
    dirty_ |= dirtyFramebuffer;
    return D3D_OK;
}

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface9** surface) {
    if (surface == nullptr)
        return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (const HRESULT fault = injectedFailure(FaultCall::getDepthStencilSurface); FAILED(fault))
        return fault;
    *surface = depthStencil_;
    if (depthStencil_ == nullptr)
        return D3DERR_NOTFOUND;
    depthStencil_->AddRef();
    return D3D_OK;
}

HRESULT Device::GetBackBuffer(UINT swapChain, UINT backBuffer, D3DBACKBUFFER_TYPE type,
                              IDirect3DSurface9** surface) {
    if (surface == nullptr)
        return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (const HRESULT fault = injectedFailure(FaultCall::getBackBuffer); FAILED(fault))
        return fault;
    // A BackBufferCount of 0 is treated as 1. There is one surface behind every valid index: with
    // a count of 2, indices 0 and 1 both return backBuffer_.
    if (swapChain != 0 || backBuffer >= std::max(1u, parameters_.BackBufferCount) ||
        type != D3DBACKBUFFER_TYPE_MONO)
        return D3DERR_INVALIDCALL;
    *surface = backBuffer_;
    backBuffer_->AddRef();
    return D3D_OK;
}

// Unbound slots keep the key's default values, and a surface stays at the index it was bound to,
// so the same set in another order makes a different key.
GLuint Device::currentFramebuffer() {
    FramebufferKey key;
    for (unsigned i = 0; i < colourTargetCount; ++i)
        if (targets_[i] != nullptr)
            key.colour[i] = targets_[i]->attachment();
    if (depthStencil_ != nullptr) {
        key.depth = depthStencil_->attachment();
        key.depthPoint = depthStencil_->depthAttachmentPoint();
    }
    return framebuffers_.get(key);
}

void Device::markTargetsWritten() {
    for (Surface* target : targets_)
        if (target != nullptr)
            target->markWritten();
}

// The scissor would clip a blit to the program's rectangle. The dirty bits are what bring the
// program's scissor and masks back, since GL no longer matches renderStates_ after this.
void Device::prepareForBlit() {
    gl_.scissor(false, {});
    for (unsigned i = 0; i < colourTargetCount; ++i)
        gl_.colourMask(i, 0xF);
    dirty_ |= dirtyScissor | dirtyColourMask;
}

HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour, float z,
                      DWORD stencil) {
    // Has to come before the stencil test below, which reads through depthStencil_.
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0 && depthStencil_ == nullptr)
        return D3DERR_INVALIDCALL;
    // The attachment point tells whether the surface has stencil bits; a depth-only surface cannot
    // take a stencil clear.
    if ((flags & D3DCLEAR_STENCIL) != 0 &&
        depthStencil_->depthAttachmentPoint() != GL_DEPTH_STENCIL_ATTACHMENT)
        return D3DERR_INVALIDCALL;
    if (count > 0 && rects == nullptr)
        return D3DERR_INVALIDCALL;
    if (drawingSkipped_)
        return D3D_OK;
    // Direct3D limits a clear to the viewport, and to the scissor rectangle when that test is on;
    // GL applies no viewport to clears, so the area is worked out here.
    Rect area{GLint(viewport_.X), GLint(viewport_.Y), GLsizei(viewport_.Width), GLsizei(viewport_.Height)};
    if (renderStates_[D3DRS_SCISSORTESTENABLE] != FALSE)
        area = intersect(area, toRect(scissorRect_));
    if (count == 0)
        return clearRect(area, flags, colour, z, stencil);
    for (DWORD i = 0; i < count; ++i) {
        const D3DRECT& r = rects[i];
        // Rectangles are cut to the area, not refused: in a 640 wide viewport, x from 600 to 700
        // clears 40 columns. Edges given in reverse order yield an empty rectangle, which
        // clearRect ignores.
        const HRESULT result =
            clearRect(intersect(area, {r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1}), flags, colour, z, stencil);
        if (FAILED(result))
            return result;
    }
    return D3D_OK;
}

HRESULT Device::clearRect(const Rect& rect, DWORD flags, D3DCOLOR colour, float z, DWORD stencil) {
    if (rect.width <= 0 || rect.height <= 0)
        return D3D_OK;
    profileTargets();
    if (profiler_.active())
        profiler_.countClear();
    const GLuint framebuffer = currentFramebuffer();
    gl_.drawFramebuffer(framebuffer);
    // GL clears have no rectangle argument, so the scissor carries it, whatever the program's own
    // scissor test says.
    gl_.scissor(true, rect);
    dirty_ |= dirtyScissor;
    if ((flags & D3DCLEAR_TARGET) != 0) {
        GLfloat rgba[4];
        colourValue(colour, rgba);
        for (unsigned i = 0; i < colourTargetCount; ++i) {
            if (targets_[i] == nullptr)
                continue;
            // GL clears obey the colour mask but a Direct3D clear does not, so the target's mask
            // is opened first and the group marked dirty below.
            gl_.colourMask(i, 0xF);
            glClearNamedFramebufferfv(framebuffer, GL_COLOR, GLint(i), rgba);
        }
        markTargetsWritten();
        dirty_ |= dirtyColourMask;
    }
    const bool depth = (flags & D3DCLEAR_ZBUFFER) != 0, stencilToo = (flags & D3DCLEAR_STENCIL) != 0;
    if (depth || stencilToo) {
        StencilState writeAll{};
        gl_.stencil(writeAll);
        // The depth write mask also applies to clears, so writing is switched on even if the
        // program has disabled it.
        gl_.depth(false, true, GL_ALWAYS);
        dirty_ |= dirtyStencil | dirtyDepth;
        const float clampedZ = std::clamp(z, 0.0f, 1.0f);
        // When both are asked for, one call clears depth and stencil together; otherwise the other
        // part must keep its contents.
        if (depth && stencilToo)
            glClearNamedFramebufferfi(framebuffer, GL_DEPTH_STENCIL, 0, clampedZ, GLint(stencil));
        else if (depth)
            glClearNamedFramebufferfv(framebuffer, GL_DEPTH, 0, &clampedZ);
        else {
            const GLint value = GLint(stencil);
            glClearNamedFramebufferiv(framebuffer, GL_STENCIL, 0, &value);
        }
    }
    return D3D_OK;
}

// Returns a new texture of the same size and format, owned by the caller, or null when its storage
// cannot be made.
std::unique_ptr<TextureStorage> Device::resolveMultisampled(Surface& surface) {
    const TextureShape shape{GL_TEXTURE_2D, surface.width(), surface.height(), 1, 1, 0};
    std::unique_ptr<TextureStorage> resolved =
        TextureStorage::create(*this, surface.storage().format(), shape, false);
    if (!resolved)
        return nullptr;
    FramebufferKey from, to;
    const GLbitfield mask = surface.isDepth() ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT;
    if (surface.isDepth()) {
        from.depth = surface.attachment();
        // Both framebuffers use the surface's own attachment point, since the copy has the same
        // format.
        from.depthPoint = to.depthPoint = surface.depthAttachmentPoint();
        to.depth = {resolved->name(), 0, -1};
    } else {
        from.colour[0] = surface.attachment();
        to.colour[0] = {resolved->name(), 0, -1};
    }
    prepareForBlit();
    const GLint w = GLint(surface.width()), h = GLint(surface.height());
    // Source and destination rectangles are identical because GL does not scale while resolving
    // samples.
    glBlitNamedFramebuffer(framebuffers_.get(from), framebuffers_.get(to), 0, 0, w, h, 0, 0, w, h, mask,
                           GL_NEAREST);
    return resolved;
}

HRESULT Device::StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                            const RECT* destRect, D3DTEXTUREFILTERTYPE filter) {
    Surface* from = portSurface(source);
    Surface* to = portSurface(dest);
    // Copying a surface onto itself is refused, as is mixing depth with colour.
    if (from == nullptr || to == nullptr || from == to || from->isDepth() != to->isDepth())
        return D3DERR_INVALIDCALL;
    if (from->storage().format().kind == FormatKind::Compressed ||
        (!to->storage().format().renderable && !to->isDepth()))
        return D3DERR_INVALIDCALL;
    // Depth surfaces are copied whole: even a rectangle covering the full surface is refused.
    if (from->isDepth() && (sourceRect != nullptr || destRect != nullptr))
        return D3DERR_INVALIDCALL;
    const RECT wholeFrom{0, 0, LONG(from->width()), LONG(from->height())};
    const RECT wholeTo{0, 0, LONG(to->width()), LONG(to->height())};
    const RECT& s = sourceRect != nullptr ? *sourceRect : wholeFrom;
    const RECT& d = destRect != nullptr ? *destRect : wholeTo;
    if (!insideSurface(s, *from) || !insideSurface(d, *to))
        return D3DERR_INVALIDCALL;
    if (drawingSkipped_)
        return D3D_OK;
    // GL permits only GL_NEAREST for depth and stencil blits, so a linear filter is honoured for
    // colour alone.
    const GLenum glFilter = filter == D3DTEXF_LINEAR && !from->isDepth() ? GL_LINEAR : GL_NEAREST;
    return copySurface(*from, &s, *to, &d, glFilter);
}

// Both rectangles must be non-null and already checked against their surfaces, as StretchRect
// does.
HRESULT Device::copySurface(Surface& source, const RECT* s, Surface& dest, const RECT* d, GLenum filter) {
    profileSurface(PassKind::copy, &dest); // before a resolve, which is part of the copy
    std::unique_ptr<TextureStorage> resolved;
    FramebufferKey from, to;
    const bool depth = source.isDepth();
    Attachment readFrom = source.attachment();
    // GL cannot scale a multisampled source, so 800x600 to 400x300 resolves first, while an
    // equal-sized copy to a single-sampled surface resolves in the blit itself. A multisampled
    // destination also takes the detour, which avoids having to match sample counts. The temporary
    // texture lives until the method returns, after the blit.
    if (source.isMultisampled() && (s->right - s->left != d->right - d->left ||
                                    s->bottom - s->top != d->bottom - d->top || dest.isMultisampled())) {
        resolved = resolveMultisampled(source);
        if (!resolved)
            return D3DERR_OUTOFVIDEOMEMORY;
        readFrom = {resolved->name(), 0, -1};
    }
    if (depth) {
        from.depth = readFrom;
        to.depth = dest.attachment();
        from.depthPoint = to.depthPoint = dest.depthAttachmentPoint();
    } else {
        from.colour[0] = readFrom;
        to.colour[0] = dest.attachment();
    }
    prepareForBlit();
    // Stencil is copied along with depth only when the destination has a combined depth-stencil
    // attachment.
    const GLbitfield mask =
        depth ? (GL_DEPTH_BUFFER_BIT |
                 (from.depthPoint == GL_DEPTH_STENCIL_ATTACHMENT ? GL_STENCIL_BUFFER_BIT : 0))
              : GL_COLOR_BUFFER_BIT;
    // GL takes corner coordinates here, not sizes, so the RECT edges pass through unchanged, and
    // differing extents make it scale.
    glBlitNamedFramebuffer(framebuffers_.get(from), framebuffers_.get(to), s->left, s->top, s->right,
                           s->bottom, d->left, d->top, d->right, d->bottom, mask, filter);
    dest.markWritten();
    return D3D_OK;
}

} // namespace d3d9port
