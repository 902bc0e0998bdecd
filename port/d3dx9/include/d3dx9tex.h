#pragma once
// D3DX texture creation, filtering and image files in memory.
//
// Files: DDS (A8R8G8B8, X8R8G8B8, A8B8G8R8, L8, R32F, DXT1/3/5; 2D, cube, volume; mip chains) and PNG.
// DXT files are decoded when loaded: their textures are A8R8G8B8. A file's size is kept as it is (no
// rounding to powers of two). A file with one level gets a full mip chain filtered from it; a file
// with a chain keeps the chain it has. Textures from files are managed-pool, usage 0. Malformed files,
// a file of the wrong kind (a cube map for a 2D texture, …) and formats the device lacks fail with
// D3DXERR_INVALIDDATA or the device's result; nothing is created then.

#include <d3d9.h>

#include "d3dx9core.h"

struct PALETTEENTRY;

constexpr DWORD D3DX_FILTER_NONE = 1;
constexpr DWORD D3DX_FILTER_POINT = 2;
constexpr DWORD D3DX_FILTER_LINEAR = 3;
constexpr DWORD D3DX_FILTER_TRIANGLE = 4;
constexpr DWORD D3DX_FILTER_BOX = 5;

// levels 0 or D3DX_DEFAULT: the full chain; width or height 0 or D3DX_DEFAULT: 256.
HRESULT D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT levels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture);
HRESULT D3DXCreateVolumeTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT depth, UINT levels,
                                DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                IDirect3DVolumeTexture9** texture);

// Fills every level below sourceLevel from it (each level the 2 × 2 (× 2) average of the one above).
// Textures with D3DUSAGE_AUTOGENMIPMAP regenerate their chain instead. Any filter is averaged; palette
// must be null. Formats: A8R8G8B8, X8R8G8B8, A8B8G8R8, L8, R32F.
HRESULT D3DXFilterTexture(IDirect3DBaseTexture9* texture, const PALETTEENTRY* palette, UINT sourceLevel,
                          DWORD filter);

HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* device, LPCVOID data, UINT size,
                                          IDirect3DTexture9** texture);
HRESULT D3DXCreateCubeTextureFromFileInMemory(IDirect3DDevice9* device, LPCVOID data, UINT size,
                                              IDirect3DCubeTexture9** texture);
HRESULT D3DXCreateVolumeTextureFromFileInMemory(IDirect3DDevice9* device, LPCVOID data, UINT size,
                                                IDirect3DVolumeTexture9** texture);
