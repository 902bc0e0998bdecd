/*
 * Implements level queries, locking and surface hand-out for 2D, cube and volume textures. Each
 * call checks its arguments and then works on the one TextureStorage the texture owns, addressed
 * by face and level; 2D and volume textures use face 0. Surfaces are created lazily and kept by
 * the texture, so repeated requests for a level give the same object. Level checks go through
 * validLevel, which follows the visible level count and not the stored chain. Some calls first ask
 * injectedFailure whether to fail on purpose.
 */
#include "textures.h"

#include "fault_injection.h"

namespace d3d9port {

namespace {

// The box is one slice deep (front 0, back 1). The casts need non-negative edges: a left of -1
// would become 4294967295.
D3DBOX rectBox(const RECT& rect) {
    return {UINT(rect.left), UINT(rect.top), UINT(rect.right), UINT(rect.bottom), 0, 1};
}

bool validRect(const RECT* rect) {
    return rect == nullptr || (rect->left >= 0 && rect->top >= 0);
}

HRESULT lockLevel(TextureStorage& storage, UINT face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                  DWORD flags) {
    if (locked == nullptr || !validRect(rect))
        return D3DERR_INVALIDCALL;
    // Arguments are checked before the injected fault. On a fault the output is cleared, so the
    // caller sees a null pBits, and the storage is never asked to lock.
    if (const HRESULT fault = injectedFailure(FaultCall::lockTexture); FAILED(fault)) {
        *locked = {};
        return fault;
    }
    // The empty box is only a placeholder: without a rect, the storage gets a null box pointer.
    const D3DBOX box = rect != nullptr ? rectBox(*rect) : D3DBOX{};
    return storage.lock(face, level, rect != nullptr ? &box : nullptr, flags, &locked->pBits, &locked->Pitch,
                        nullptr);
}

// Hands out the surface at index, making it on first request; the caller gets one reference.
HRESULT handOut(std::vector<std::unique_ptr<Surface>>& surfaces, std::size_t index, IUnknown& container,
                TextureStorage& storage, Device& device, UINT face, UINT level, DWORD usage, D3DPOOL pool,
                IDirect3DSurface9** out) {
    if (!surfaces[index])
        surfaces[index] = std::make_unique<Surface>(device, container, storage, face, level, usage, pool);
    *out = surfaces[index].get();
    (*out)->AddRef();
    return D3D_OK;
}

} // namespace

// A cross-cast at run time: TextureHolder is not a base of the Direct3D interface, and the two
// meet only in TextureBase.
TextureHolder* portTexture(IDirect3DBaseTexture9* texture) {
    return dynamic_cast<TextureHolder*>(texture);
}

// Fills the description of one 2D image, so Type is a surface and not the template's type. The
// caller must have checked level. The template body lives here, which suffices because its
// callers, the 2D and cube GetLevelDesc, are here too.
template <class Interface, D3DRESOURCETYPE type>
void TextureBase<Interface, type>::describe(UINT level, D3DSURFACE_DESC& desc) const {
    desc.Format = storage_->format().format;
    desc.Type = D3DRTYPE_SURFACE;
    desc.Usage = usage_;
    desc.Pool = pool_;
    desc.MultiSampleType = D3DMULTISAMPLE_NONE;
    desc.MultiSampleQuality = 0;
    desc.Width = storage_->levelWidth(level);
    desc.Height = storage_->levelHeight(level);
}

// The slot count is read from storage_, since the storage parameter has already been moved into
// the base. The vector is not resized afterwards.
Texture2D::Texture2D(Device& device, std::unique_ptr<TextureStorage> storage, DWORD usage, D3DPOOL pool)
    : TextureBase(device, std::move(storage), usage, pool), surfaces_(storage_->shape().levels) {}

HRESULT Texture2D::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (desc == nullptr || !validLevel(level))
        return D3DERR_INVALIDCALL;
    describe(level, *desc);
    return D3D_OK;
}

HRESULT Texture2D::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) {
    if (surface == nullptr)
        return D3DERR_INVALIDCALL;
    *surface = nullptr;
    // The output is already null here, so an injected fault or a bad level leaves no stale pointer
    // with the caller.
    if (const HRESULT fault = injectedFailure(FaultCall::getSurfaceLevel); FAILED(fault))
        return fault;
    if (!validLevel(level))
        return D3DERR_INVALIDCALL;
    return handOut(surfaces_, level, *this, *storage_, device(), 0, level, usage_, pool_, surface);
}

HRESULT Texture2D::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    if (!validLevel(level))
        return D3DERR_INVALIDCALL;
    return lockLevel(*storage_, 0, level, locked, rect, flags);
}

HRESULT Texture2D::UnlockRect(UINT level) {
    return validLevel(level) ? storage_->unlock(0, level) : D3DERR_INVALIDCALL;
}

// One slot per face and level, six faces to a cube.
CubeTexture::CubeTexture(Device& device, std::unique_ptr<TextureStorage> storage, DWORD usage, D3DPOOL pool)
    : TextureBase(device, std::move(storage), usage, pool), surfaces_(6 * storage_->shape().levels) {}

HRESULT CubeTexture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (desc == nullptr || !validLevel(level))
        return D3DERR_INVALIDCALL;
    describe(level, *desc);
    return D3D_OK;
}

HRESULT CubeTexture::GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level, IDirect3DSurface9** surface) {
    if (surface == nullptr)
        return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (const HRESULT fault = injectedFailure(FaultCall::getCubeMapSurface); FAILED(fault))
        return fault;
    if (face > D3DCUBEMAP_FACE_NEGATIVE_Z || !validLevel(level))
        return D3DERR_INVALIDCALL;
    // The stride is the stored level count, matching the constructor, even when only level 0 is
    // visible. With 4 levels, face 2 level 1 is slot 2 * 4 + 1 = 9 of 24.
    return handOut(surfaces_, face * storage_->shape().levels + level, *this, *storage_, device(), face,
                   level, usage_, pool_, surface);
}

HRESULT CubeTexture::LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                              DWORD flags) {
    if (face > D3DCUBEMAP_FACE_NEGATIVE_Z || !validLevel(level))
        return D3DERR_INVALIDCALL;
    return lockLevel(*storage_, face, level, locked, rect, flags);
}

HRESULT CubeTexture::UnlockRect(D3DCUBEMAP_FACES face, UINT level) {
    if (face > D3DCUBEMAP_FACE_NEGATIVE_Z || !validLevel(level))
        return D3DERR_INVALIDCALL;
    return storage_->unlock(face, level);
}

VolumeTexture::VolumeTexture(Device& device, std::unique_ptr<TextureStorage> storage, DWORD usage,
                             D3DPOOL pool)
    : TextureBase(device, std::move(storage), usage, pool) {}

HRESULT VolumeTexture::GetLevelDesc(UINT level, D3DVOLUME_DESC* desc) {
    if (desc == nullptr || !validLevel(level))
        return D3DERR_INVALIDCALL;
    // Filled in here because D3DVOLUME_DESC has a Depth and no multisample fields, so describe
    // does not fit.
    desc->Format = storage_->format().format;
    desc->Type = D3DRTYPE_VOLUME;
    desc->Usage = usage_;
    desc->Pool = pool_;
    desc->Width = storage_->levelWidth(level);
    desc->Height = storage_->levelHeight(level);
    desc->Depth = storage_->levelDepth(level);
    return D3D_OK;
}

HRESULT VolumeTexture::LockBox(UINT level, D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags) {
    if (locked == nullptr || !validLevel(level))
        return D3DERR_INVALIDCALL;
    // Shares its fault point with lockLevel, so one injected lock failure covers all three texture
    // kinds.
    if (const HRESULT fault = injectedFailure(FaultCall::lockTexture); FAILED(fault)) {
        *locked = {};
        return fault;
    }
    return storage_->lock(0, level, box, flags, &locked->pBits, &locked->RowPitch, &locked->SlicePitch);
}

HRESULT VolumeTexture::UnlockBox(UINT level) {
    return validLevel(level) ? storage_->unlock(0, level) : D3DERR_INVALIDCALL;
}

} // namespace d3d9port
