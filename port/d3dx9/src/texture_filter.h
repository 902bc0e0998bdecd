#pragma once
// Box filtering of texture levels on the CPU, through the textures' own locks.

#include <d3d9.h>

namespace d3dx9port {

// Number of levels of a full chain down to 1 × 1 (× 1).
UINT fullChainLevels(UINT width, UINT height, UINT depth = 1);

// Fills every level below sourceLevel of a 2D, cube or volume texture, each from the one above;
// D3DERR_INVALIDCALL for formats other than A8R8G8B8, X8R8G8B8, A8B8G8R8, L8 and R32F.
HRESULT filterTextureLevels(IDirect3DBaseTexture9* texture, UINT sourceLevel);

} // namespace d3dx9port
