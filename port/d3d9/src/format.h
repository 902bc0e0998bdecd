#pragma once
// How each Direct3D format is held in OpenGL: internal format, the client layout of locked bytes,
// block size for compressed formats, and the swizzle that makes sampling read what Direct3D reads.

#include <d3d9types.h>

#include <epoxy/gl.h>

namespace d3d9port {

enum class FormatKind {
    Colour,     // uncompressed colour, sampled and (mostly) renderable
    Compressed, // 4 × 4 blocks
    Depth,      // depth or depth-stencil
};

struct FormatInfo {
    D3DFORMAT format;
    const char* name;
    FormatKind kind;
    GLenum internalFormat;
    GLenum clientFormat;  // layout of locked bytes (GL_BGRA for A8R8G8B8's B, G, R, A bytes)
    GLenum clientType;    // component type of locked bytes
    UINT bytesPerUnit;    // per texel, or per 4 × 4 block when compressed
    bool renderable;      // may be a colour render target
    const GLint* swizzle; // four entries: what red, green, blue, alpha sample as
};

// Null when the port does not hold the format.
const FormatInfo* findFormat(D3DFORMAT format);

// Bytes of one row of texels (of blocks, when compressed) and the number of such rows.
UINT rowPitch(const FormatInfo& info, UINT width);
UINT rowCount(const FormatInfo& info, UINT height);

// The format's name for messages.
const char* formatName(D3DFORMAT format);

} // namespace d3d9port
