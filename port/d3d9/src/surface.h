#pragma once
// A surface: one level of one face of a texture storage. A surface of a texture forwards its
// reference count to the texture (as Direct3D does), so the texture and its surfaces live and die
// together; a standalone surface (render target, depth-stencil surface, back buffer) owns its storage.

#include "device_hold.h"
#include "texture_storage.h"

#include <d3d9.h>

#include <atomic>
#include <memory>

namespace d3d9port {

// What a framebuffer attaches: a level (and cube face) of a GL texture.
struct Attachment {
    GLuint texture = 0;
    GLint level = 0;
    GLint layer = -1; // cube face, or -1 for a whole 2D level
    bool operator==(const Attachment&) const = default;
    bool operator<(const Attachment& other) const {
        if (texture != other.texture)
            return texture < other.texture;
        if (level != other.level)
            return level < other.level;
        return layer < other.layer;
    }
};

class Surface final : public IDirect3DSurface9 {
public:
    // A level of a texture; container is the texture's interface.
    Surface(Device& device, IUnknown& container, TextureStorage& storage, UINT face, UINT level, DWORD usage,
            D3DPOOL pool);
    // A standalone surface owning its storage.
    Surface(Device& device, std::unique_ptr<TextureStorage> storage, DWORD usage, D3DPOOL pool);
    ~Surface();

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

    TextureStorage& storage() const { return storage_; }
    UINT face() const { return face_; }
    UINT level() const { return level_; }
    UINT width() const { return storage_.levelWidth(level_); }
    UINT height() const { return storage_.levelHeight(level_); }
    bool isDepth() const { return storage_.format().kind == FormatKind::Depth; }
    bool isMultisampled() const { return storage_.shape().target == GL_TEXTURE_2D_MULTISAMPLE; }
    Attachment attachment() const;
    // The framebuffer attachment point: colour, depth or depth-stencil.
    GLenum depthAttachmentPoint() const;
    void markWritten() { storage_.markWritten(face_, level_); }

private:
    DeviceHold device_;
    IUnknown* container_;                   // the texture, or null for a standalone surface
    std::unique_ptr<TextureStorage> owned_; // standalone surfaces only
    TextureStorage& storage_;
    UINT face_;
    UINT level_;
    DWORD usage_;
    D3DPOOL pool_;
    std::atomic<ULONG> references_{1}; // standalone surfaces only
};

// The port's surface behind an interface; null for null or a foreign object.
Surface* portSurface(IDirect3DSurface9* surface);

} // namespace d3d9port
