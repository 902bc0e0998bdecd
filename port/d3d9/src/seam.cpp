// The port seam of d3d9_gl.h.

#include "d3d9_gl.h"

#include "device.h"
#include "textures.h"

namespace d3d9port {

// Does nothing when portDevice gives null.
void setProgram(IDirect3DDevice9* device, unsigned glProgram) {
    if (Device* ours = portDevice(device))
        ours->setProgram(glProgram);
}

void deleteProgram(IDirect3DDevice9* device, unsigned glProgram) {
    if (Device* ours = portDevice(device))
        ours->deleteProgram(glProgram);
}

// Gives each vertex element a fixed attribute location, which shaders must match: position 0,
// normal 1, texture coordinates 2 to 9, tangents 10 and 11, binormals 12 and 13, colours 14 and
// 15. Thus TEXCOORD 3 lands at 5, and TEXCOORD 8 gives -1, meaning no location.
int attributeLocation(BYTE usage, BYTE usageIndex) {
    switch (usage) {
    case D3DDECLUSAGE_POSITION:
        return usageIndex == 0 ? 0 : -1;
    case D3DDECLUSAGE_NORMAL:
        return usageIndex == 0 ? 1 : -1;
    case D3DDECLUSAGE_TEXCOORD:
        return usageIndex < 8 ? 2 + usageIndex : -1;
    case D3DDECLUSAGE_TANGENT:
        return usageIndex < 2 ? 10 + usageIndex : -1;
    case D3DDECLUSAGE_BINORMAL:
        return usageIndex < 2 ? 12 + usageIndex : -1;
    case D3DDECLUSAGE_COLOR:
        return usageIndex < 2 ? 14 + usageIndex : -1;
    // Shares location 15 with the second colour, so a vertex layout can feed only one of the two.
    case D3DDECLUSAGE_PSIZE:
        return usageIndex == 0 ? 15 : -1;
    default:
        return -1;
    }
}

// Gives 0, GL's name for no texture, when portTexture gives null.
unsigned glTextureName(IDirect3DBaseTexture9* texture) {
    TextureHolder* ours = portTexture(texture);
    return ours != nullptr ? ours->storage().name() : 0;
}

unsigned glTextureTarget(IDirect3DBaseTexture9* texture) {
    TextureHolder* ours = portTexture(texture);
    return ours != nullptr ? ours->storage().shape().target : 0;
}

} // namespace d3d9port
