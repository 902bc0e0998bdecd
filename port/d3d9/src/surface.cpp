/*
 * Presents one level of one face of a TextureStorage as a Direct3D surface. A surface either
 * belongs to a container, whose storage it refers to and whose reference count it uses, or stands
 * alone, owning its storage and counting for itself. Description and locking read from or pass on
 * to the storage, while the attachment methods say how to bind the same level to a framebuffer.
 */
#include "surface.h"

#include "device.h"

namespace d3d9port {

Surface::Surface(Device& device, IUnknown& container, TextureStorage& storage, UINT face, UINT level,
                 DWORD usage, D3DPOOL pool)
    : device_(device), container_(&container), storage_(storage), face_(face), level_(level), usage_(usage),
      pool_(pool) {}

// storage_ refers to what owned_ holds, so the pointer must not be null, and owned_ must be
// declared before storage_, since members are initialised in declaration order.
Surface::Surface(Device& device, std::unique_ptr<TextureStorage> storage, DWORD usage, D3DPOOL pool)
    : device_(device), container_(nullptr), owned_(std::move(storage)), storage_(*owned_), face_(0),
      level_(0), usage_(usage), pool_(pool) {}

Surface::~Surface() = default;

HRESULT Surface::QueryInterface(REFIID, void** object) {
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Surface::AddRef() {
    // Counting on the container keeps the storage alive for as long as someone holds the surface.
    if (container_ != nullptr)
        return container_->AddRef();
    return ++references_;
}

ULONG Surface::Release() {
    if (container_ != nullptr)
        return container_->Release();
    // The count is copied because references_ is gone once the object has deleted itself.
    const ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT Surface::GetDevice(IDirect3DDevice9** device) {
    if (device == nullptr)
        return D3DERR_INVALIDCALL;
    *device = publicDevice(*device_);
    (*device)->AddRef();
    return D3D_OK;
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* desc) {
    if (desc == nullptr)
        return D3DERR_INVALIDCALL;
    const TextureShape& shape = storage_.shape();
    desc->Format = storage_.format().format;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = usage_;
    desc->Pool = pool_;
    desc->MultiSampleType = isMultisampled() ? D3DMULTISAMPLE_TYPE(shape.samples) : D3DMULTISAMPLE_NONE;
    desc->MultiSampleQuality = 0;
    desc->Width = width();
    desc->Height = height();
    return D3D_OK;
}

HRESULT Surface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    if (locked == nullptr)
        return D3DERR_INVALIDCALL;
    // Without a rect the whole level is locked; a surface is one slice deep, hence 0 to 1.
    D3DBOX box{0, 0, width(), height(), 0, 1};
    if (rect != nullptr) {
        // Tested before the cast, which would turn -1 into 4294967295.
        if (rect->left < 0 || rect->top < 0)
            return D3DERR_INVALIDCALL;
        box = {UINT(rect->left), UINT(rect->top), UINT(rect->right), UINT(rect->bottom), 0, 1};
    }
    return storage_.lock(face_, level_, &box, flags, &locked->pBits, &locked->Pitch, nullptr);
}

HRESULT Surface::UnlockRect() {
    return storage_.unlock(face_, level_);
}

Attachment Surface::attachment() const {
    const bool layered = storage_.shape().target == GL_TEXTURE_CUBE_MAP;
    // Face 3 at level 1 of a cube map gives level 1, layer 3; other targets give layer -1, which
    // selects the attach call without a layer.
    return {storage_.name(), GLint(level_), layered ? GLint(face_) : -1};
}

GLenum Surface::depthAttachmentPoint() const {
    return storage_.format().clientFormat == GL_DEPTH_STENCIL ? GL_DEPTH_STENCIL_ATTACHMENT
                                                              : GL_DEPTH_ATTACHMENT;
}

Surface* portSurface(IDirect3DSurface9* surface) {
    // The cast gives null for a null pointer and for a surface of some other class.
    return dynamic_cast<Surface*>(surface);
}

} // namespace d3d9port
