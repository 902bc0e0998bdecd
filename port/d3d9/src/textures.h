#pragma once
// The three texture kinds over one TextureStorage each. With D3DUSAGE_AUTOGENMIPMAP the storage holds
// a full chain but, as in Direct3D, only level 0 is visible: GetLevelCount reports 1.

#include "resource.h"
#include "surface.h"
#include "texture_storage.h"

#include <memory>
#include <vector>

namespace d3d9port {

// What every texture of the port offers the device, beside its interface.
class TextureHolder {
public:
    virtual TextureStorage& storage() = 0;

protected:
    ~TextureHolder() = default;
};

// The port's texture behind an interface; null for null or a foreign object.
TextureHolder* portTexture(IDirect3DBaseTexture9* texture);

// The parts the three kinds share: level count, automatic mipmaps, the storage.
template <class Interface, D3DRESOURCETYPE type>
class TextureBase : public Resource<Interface, type>, public TextureHolder {
public:
    DWORD GetLevelCount() override { return storage_->autoGenerateMips() ? 1 : storage_->shape().levels; }
    HRESULT SetAutoGenFilterType(D3DTEXTUREFILTERTYPE filter) override {
        if (filter != D3DTEXF_POINT && filter != D3DTEXF_LINEAR)
            return D3DERR_INVALIDCALL;
        filter_ = filter;
        return D3D_OK;
    }
    D3DTEXTUREFILTERTYPE GetAutoGenFilterType() override { return filter_; }
    void GenerateMipSubLevels() override { storage_->generateMips(); }
    TextureStorage& storage() override { return *storage_; }

protected:
    TextureBase(Device& device, std::unique_ptr<TextureStorage> storage, DWORD usage, D3DPOOL pool)
        : Resource<Interface, type>(device), storage_(std::move(storage)), usage_(usage), pool_(pool) {}
    bool validLevel(UINT level) { return level < GetLevelCount(); }
    void describe(UINT level, D3DSURFACE_DESC& desc) const;

    std::unique_ptr<TextureStorage> storage_;
    DWORD usage_;
    D3DPOOL pool_;
    D3DTEXTUREFILTERTYPE filter_ = D3DTEXF_LINEAR;
};

class Texture2D final : public TextureBase<IDirect3DTexture9, D3DRTYPE_TEXTURE> {
public:
    Texture2D(Device& device, std::unique_ptr<TextureStorage> storage, DWORD usage, D3DPOOL pool);
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;

private:
    std::vector<std::unique_ptr<Surface>> surfaces_; // one per level, made on first request
};

class CubeTexture final : public TextureBase<IDirect3DCubeTexture9, D3DRTYPE_CUBETEXTURE> {
public:
    CubeTexture(Device& device, std::unique_ptr<TextureStorage> storage, DWORD usage, D3DPOOL pool);
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level, IDirect3DSurface9** surface) override;
    HRESULT LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                     DWORD flags) override;
    HRESULT UnlockRect(D3DCUBEMAP_FACES face, UINT level) override;

private:
    std::vector<std::unique_ptr<Surface>> surfaces_; // face-major, made on first request
};

class VolumeTexture final : public TextureBase<IDirect3DVolumeTexture9, D3DRTYPE_VOLUMETEXTURE> {
public:
    VolumeTexture(Device& device, std::unique_ptr<TextureStorage> storage, DWORD usage, D3DPOOL pool);
    HRESULT GetLevelDesc(UINT level, D3DVOLUME_DESC* desc) override;
    HRESULT LockBox(UINT level, D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags) override;
    HRESULT UnlockBox(UINT level) override;
};

} // namespace d3d9port
