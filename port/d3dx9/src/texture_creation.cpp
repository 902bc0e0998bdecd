// D3DXCreateTexture, D3DXCreateVolumeTexture and D3DXFilterTexture.

#include "texture_filter.h"

#include <d3dx9tex.h>

namespace {

constexpr UINT defaultSide = 256;

// Zero and D3DX_DEFAULT both become 256, each side on its own: 0 × 64 gives 256 × 64.
UINT side(UINT requested) {
    return requested == 0 || requested == D3DX_DEFAULT ? defaultSide : requested;
}

// Automatically mipmapped textures show one level (or the device's whole chain for 0); others get
// the chain asked for, the full one for 0 or D3DX_DEFAULT.
UINT levelsFor(UINT requested, DWORD usage, UINT width, UINT height, UINT depth) {
    // For an automatic chain every request but 1 becomes 0, even 4. Without one, a 256 × 64
    // texture requested with 0 gets 9 levels, counted from the larger side.
    if (usage & D3DUSAGE_AUTOGENMIPMAP)
        return requested == 1 ? 1 : 0;
    return requested == 0 || requested == D3DX_DEFAULT ? d3dx9port::fullChainLevels(width, height, depth)
                                                       : requested;
}

// The base interface has no usage query, so the usage comes from the description of level 0, read
// through the interface GetType names. A failed query or another type gives 0, which
// D3DXFilterTexture treats as a texture without automatic mipmaps.
DWORD usageOf(IDirect3DBaseTexture9* texture) {
    switch (texture->GetType()) {
    case D3DRTYPE_TEXTURE: {
        D3DSURFACE_DESC desc{};
        return SUCCEEDED(static_cast<IDirect3DTexture9*>(texture)->GetLevelDesc(0, &desc)) ? desc.Usage : 0;
    }
    case D3DRTYPE_CUBETEXTURE: {
        D3DSURFACE_DESC desc{};
        return SUCCEEDED(static_cast<IDirect3DCubeTexture9*>(texture)->GetLevelDesc(0, &desc)) ? desc.Usage
                                                                                               : 0;
    }
    case D3DRTYPE_VOLUMETEXTURE: {
        D3DVOLUME_DESC desc{};
        return SUCCEEDED(static_cast<IDirect3DVolumeTexture9*>(texture)->GetLevelDesc(0, &desc)) ? desc.Usage
                                                                                                 : 0;
    }
    default:
        return 0;
    }
}

} // namespace

HRESULT D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT levels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture) {
    // Cleared ahead of the checks, so a call refused for a null device also leaves null behind.
    if (texture != nullptr)
        *texture = nullptr;
    if (device == nullptr || texture == nullptr)
        return D3DERR_INVALIDCALL;
    // Sides are resolved before levelsFor sees them: D3DX_DEFAULT is the largest UINT and would
    // count as a chain of 32 levels.
    width = side(width);
    height = side(height);
    return device->CreateTexture(width, height, levelsFor(levels, usage, width, height, 1), usage, format,
                                 pool, texture, nullptr);
}

HRESULT D3DXCreateVolumeTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT depth, UINT levels,
                                DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                IDirect3DVolumeTexture9** texture) {
    if (texture != nullptr)
        *texture = nullptr;
    if (device == nullptr || texture == nullptr)
        return D3DERR_INVALIDCALL;
    width = side(width);
    height = side(height);
    // Depth follows the same rule as the other sides, so 0 means 256 slices, not one.
    depth = side(depth);
    return device->CreateVolumeTexture(width, height, depth, levelsFor(levels, usage, width, height, depth),
                                       usage, format, pool, texture, nullptr);
}

HRESULT D3DXFilterTexture(IDirect3DBaseTexture9* texture, const PALETTEENTRY* palette, UINT sourceLevel,
                          DWORD) {
    // The null test has to come first, as GetLevelCount is called through the pointer. Palettes
    // are refused.
    if (texture == nullptr || palette != nullptr || sourceLevel >= texture->GetLevelCount())
        return D3DERR_INVALIDCALL;
    // The sublevels of such a texture belong to the device and can't be locked one by one, so the
    // device is asked to regenerate them.
    if (usageOf(texture) & D3DUSAGE_AUTOGENMIPMAP) {
        texture->GenerateMipSubLevels();
        return D3D_OK;
    }
    return d3dx9port::filterTextureLevels(texture, sourceLevel);
}
