// Device state: render and sampler states, textures, viewport, scissor, vertex input. Setters compare,
// store and mark what the next draw must set.

#include "buffers.h"
#include "device.h"
#include "textures.h"

namespace d3d9port {

namespace {

// Replaces a held reference.
template <class T>
void hold(T*& slot, T* object) {
    // The new object is retained before the old one is released. When both are the same object and
    // the slot holds its last reference, the other order would destroy it before it is stored
    // again.
    if (object != nullptr)
        object->AddRef();
    if (slot != nullptr)
        slot->Release();
    slot = object;
}

// Returns a bound object with a reference of its own for the caller, who must release it. An empty
// slot yields null and still succeeds.
template <class Out, class T>
HRESULT handOut(Out** out, T* object) {
    if (out == nullptr)
        return D3DERR_INVALIDCALL;
    *out = object;
    if (object != nullptr)
        object->AddRef();
    return D3D_OK;
}

} // namespace

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    // The range check guards the array index below, so it has to come first.
    if (state >= D3DRS_COUNT_PORT)
        return D3DERR_INVALIDCALL;
    // Setting the value already stored marks nothing, which spares the next draw from applying
    // that group again.
    if (renderStates_[state] == value)
        return D3D_OK;
    renderStates_[state] = value;
    // States are marked by group: a change to one makes the next draw set the whole group it
    // belongs to.
    dirty_ |= renderStateGroup(state);
    return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    if (state >= D3DRS_COUNT_PORT || value == nullptr)
        return D3DERR_INVALIDCALL;
    *value = renderStates_[state];
    return D3D_OK;
}

HRESULT Device::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
    if (sampler >= textureUnitCount || type >= D3DSAMP_COUNT_PORT)
        return D3DERR_INVALIDCALL;
    if (samplerStates_[sampler][type] == value)
        return D3D_OK;
    samplerStates_[sampler][type] = value;
    // Each sampler has one bit, so a change to sampler 3 sets bit value 8 and leaves the other
    // samplers alone.
    dirtySamplers_ |= 1u << sampler;
    return D3D_OK;
}

HRESULT Device::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) {
    if (sampler >= textureUnitCount || type >= D3DSAMP_COUNT_PORT || value == nullptr)
        return D3DERR_INVALIDCALL;
    *value = samplerStates_[sampler][type];
    return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
    // A non-null texture that portTexture does not recognise is refused, while null is accepted
    // and unbinds the stage.
    if (stage >= textureUnitCount || (texture != nullptr && portTexture(texture) == nullptr))
        return D3DERR_INVALIDCALL;
    if (textures_[stage] == texture)
        return D3D_OK;
    hold(textures_[stage], texture);
    // The port's own view of the same texture is stored beside the interface pointer. The two
    // arrays must change together; this one takes no reference and relies on the one held in
    // textures_.
    textureHolders_[stage] = portTexture(texture);
    dirtyTextures_ |= 1u << stage;
    return D3D_OK;
}

HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) {
    if (stage >= textureUnitCount)
        return D3DERR_INVALIDCALL;
    return handOut(texture, textures_[stage]);
}

HRESULT Device::GetViewport(D3DVIEWPORT9* viewport) {
    if (viewport == nullptr)
        return D3DERR_INVALIDCALL;
    *viewport = viewport_;
    return D3D_OK;
}

HRESULT Device::SetViewport(const D3DVIEWPORT9* viewport) {
    // The size must not be zero and the depth range must satisfy 0 <= MinZ <= MaxZ <= 1, so 0.5 to
    // 0.25 is refused. A refused call leaves the stored viewport as it was.
    if (viewport == nullptr || viewport->Width == 0 || viewport->Height == 0 || viewport->MinZ < 0.0f ||
        viewport->MaxZ > 1.0f || viewport->MinZ > viewport->MaxZ)
        return D3DERR_INVALIDCALL;
    viewport_ = *viewport;
    dirty_ |= dirtyViewport;
    return D3D_OK;
}

HRESULT Device::SetScissorRect(const RECT* rect) {
    // Only reversed edges are refused. An empty rectangle, with left equal to right, is valid and
    // lets no pixel through.
    if (rect == nullptr || rect->left > rect->right || rect->top > rect->bottom)
        return D3DERR_INVALIDCALL;
    scissorRect_ = *rect;
    dirty_ |= dirtyScissor;
    return D3D_OK;
}

HRESULT Device::GetScissorRect(RECT* rect) {
    if (rect == nullptr)
        return D3DERR_INVALIDCALL;
    *rect = scissorRect_;
    return D3D_OK;
}

// Called when render target 0 changes. An 800x600 target gives a viewport and a scissor rectangle
// of 0, 0, 800, 600 and a depth range of 0 to 1, replacing whatever the application had set.
void Device::resetViewportTo(const Surface& target) {
    viewport_ = {0, 0, target.width(), target.height(), 0.0f, 1.0f};
    scissorRect_ = {0, 0, LONG(target.width()), LONG(target.height())};
    dirty_ |= dirtyViewport | dirtyScissor;
}

HRESULT Device::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) {
    VertexDeclaration* ours = portDeclaration(declaration);
    // ours is null both for no declaration and for a foreign one; comparing with the argument
    // tells the two apart.
    if (declaration != nullptr && ours == nullptr)
        return D3DERR_INVALIDCALL;
    if (ours != declaration_) {
        hold(declaration_, ours);
        dirty_ |= dirtyVertexInput;
    }
    return D3D_OK;
}

HRESULT Device::GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) {
    return handOut(declaration, declaration_);
}

HRESULT Device::SetFVF(DWORD fvf) {
    // Vertices are described by declarations only; a flexible format is kept but draws nothing.
    fvf_ = fvf;
    return D3D_OK;
}

HRESULT Device::GetFVF(DWORD* fvf) {
    if (fvf == nullptr)
        return D3DERR_INVALIDCALL;
    *fvf = fvf_;
    return D3D_OK;
}

// Checks come before any change, so a failed call leaves the stream as it was. There is no
// comparison with the old binding: each successful call marks the vertex input. The stream's
// frequency is kept.
HRESULT Device::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) {
    VertexBuffer* ours = portVertexBuffer(buffer);
    if (stream >= streamCount || (buffer != nullptr && ours == nullptr))
        return D3DERR_INVALIDCALL;
    StreamSource& source = streams_[stream];
    hold(source.buffer, ours);
    source.offset = offset;
    source.stride = stride;
    dirty_ |= dirtyVertexInput;
    return D3D_OK;
}

HRESULT Device::GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offset, UINT* stride) {
    if (stream >= streamCount || offset == nullptr || stride == nullptr)
        return D3DERR_INVALIDCALL;
    *offset = streams_[stream].offset;
    *stride = streams_[stream].stride;
    // The buffer goes out with a new reference; a stream without a buffer yields null and
    // succeeds.
    return handOut(buffer, streams_[stream].buffer);
}

HRESULT Device::SetStreamSourceFreq(UINT stream, UINT setting) {
    const bool indexed = (setting & D3DSTREAMSOURCE_INDEXEDDATA) != 0;
    const bool instanced = (setting & D3DSTREAMSOURCE_INSTANCEDATA) != 0;
    // A stream is either indexed or instanced, not both, and stream 0 cannot be the instanced one.
    // D3DSTREAMSOURCE_INDEXEDDATA | 4 is accepted on stream 0, but D3DSTREAMSOURCE_INSTANCEDATA |
    // 1 is accepted only from stream 1 up.
    if (stream >= streamCount || (indexed && instanced) || (stream == 0 && instanced) || setting == 0)
        return D3DERR_INVALIDCALL;
    // Flags and count are stored together as passed, so GetStreamSourceFreq returns the same
    // value.
    streams_[stream].frequency = setting;
    dirty_ |= dirtyVertexInput;
    return D3D_OK;
}

HRESULT Device::GetStreamSourceFreq(UINT stream, UINT* setting) {
    if (stream >= streamCount || setting == nullptr)
        return D3DERR_INVALIDCALL;
    *setting = streams_[stream].frequency;
    return D3D_OK;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer9* indices) {
    IndexBuffer* ours = portIndexBuffer(indices);
    if (indices != nullptr && ours == nullptr)
        return D3DERR_INVALIDCALL;
    hold(indices_, ours);
    // The index buffer shares its dirty bit with the streams and the declaration, so any of them
    // causes the vertex input to be set again.
    dirty_ |= dirtyVertexInput;
    return D3D_OK;
}

HRESULT Device::GetIndices(IDirect3DIndexBuffer9** indices) {
    return handOut(indices, indices_);
}

} // namespace d3d9port
