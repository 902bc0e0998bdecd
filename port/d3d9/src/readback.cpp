// Reading surfaces back (d3d9_readback.h).

#include "d3d9_readback.h"

#include "device.h"

namespace d3d9port {

namespace {

// Reads a single-sampled colour level of a surface's storage into values of the given GL type.
template <class T>
HRESULT readLevel(IDirect3DSurface9* surface, GLenum format, GLenum type, unsigned channels,
                  std::vector<T>& out) {
    Surface* ours = portSurface(surface);
    if (ours == nullptr || ours->isDepth())
        return D3DERR_INVALIDCALL;
    std::unique_ptr<TextureStorage> resolved;
    GLuint texture = ours->storage().name();
    GLint level = GLint(ours->level());
    GLint layer = ours->storage().shape().target == GL_TEXTURE_CUBE_MAP ? GLint(ours->face()) : 0;
    if (ours->isMultisampled()) {
        Device* device = nullptr;
        IDirect3DDevice9* publicDevice = nullptr;
        ours->GetDevice(&publicDevice);
        device = portDevice(publicDevice);
        resolved = device->resolveMultisampled(*ours);
        publicDevice->Release();
        if (!resolved)
            return D3DERR_OUTOFVIDEOMEMORY;
        texture = resolved->name();
        level = 0;
        layer = 0;
    }
    const GLsizei w = GLsizei(ours->width()), h = GLsizei(ours->height());
    out.resize(std::size_t(w) * std::size_t(h) * channels); // every value is written by the read
    // llvmpipe can return a level's old contents when it was sampled by an earlier draw and rendered
    // into again since; waiting for every queued draw first makes the read see the latest frame.
    glFinish();
    glGetTextureSubImage(texture, level, 0, 0, layer, w, h, 1, format, type, GLsizei(out.size() * sizeof(T)),
                         out.data());
    return D3D_OK;
}

} // namespace

// X8 formats are held without alpha (GL_RGB8), and GL reads a missing alpha as 1.
HRESULT readSurfaceRgba8(IDirect3DSurface9* surface, std::vector<std::uint8_t>& pixels) {
    return readLevel(surface, GL_RGBA, GL_UNSIGNED_BYTE, 4, pixels);
}

HRESULT readSurfaceFloats(IDirect3DSurface9* surface, std::vector<float>& values) {
    return readLevel(surface, GL_RED, GL_FLOAT, 1, values);
}

} // namespace d3d9port
