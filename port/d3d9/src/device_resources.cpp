// Creation of textures, surfaces, buffers and declarations, with the checks Direct3D makes.

#include "buffers.h"
#include "device.h"
#include "fault_injection.h"
#include "textures.h"

namespace d3d9port {

namespace {

// Checks creation requests and builds the objects for them. The three texture methods fill a
// TextureRequest and share makeTextureStorage, while render targets and depth-stencil surfaces
// share createSurfaceOfItsOwn. The out pointer is nulled first, then an injected failure may end
// the call before anything is allocated, so a failed texture or surface call leaves null behind.
// Storage is held by a unique_ptr until it is moved into the new object, which frees it on the
// early returns.
struct TextureRequest {
    GLenum target;
    UINT width;
    UINT height;
    // 1 for 2D and cube requests, which lets the zero and limit checks run the same way for all
    // targets.
    UINT depth;
    UINT levels; // 0 = full chain
    DWORD usage;
    D3DFORMAT format;
    D3DPOOL pool;
};

// A texture request with a usage bit outside this set is refused, not stripped of it;
// D3DUSAGE_WRITEONLY, for example, makes texture creation fail.
constexpr DWORD knownTextureUsage =
    D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL | D3DUSAGE_DYNAMIC | D3DUSAGE_AUTOGENMIPMAP;

// Clears the result before any other check, so a caller that ignores the error code finds null and
// not a stale pointer. Fails only when there is nowhere to write the result.
template <class T>
HRESULT nullOut(T** out) {
    if (out == nullptr)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    return D3D_OK;
}

// The one limit returned is applied to width, height and depth alike.
UINT extentLimit(const DeviceLimits& limits, GLenum target) {
    switch (target) {
    case GL_TEXTURE_3D:
        return UINT(limits.max3dTextureSize);
    case GL_TEXTURE_CUBE_MAP:
        return UINT(limits.maxCubeSize);
    default:
        return UINT(limits.maxTextureSize);
    }
}

// The storage for a texture request, or the failure code.
HRESULT makeTextureStorage(Device& device, const TextureRequest& r,
                           std::unique_ptr<TextureStorage>& storage) {
    const FormatInfo* format = findFormat(r.format);
    const UINT limit = extentLimit(device.limits(), r.target);
    // The format test has to come before the rules below, which read through the pointer.
    if (format == nullptr || r.width == 0 || r.height == 0 || r.depth == 0 || r.width > limit ||
        r.height > limit || r.depth > limit || (r.usage & ~knownTextureUsage) != 0)
        return D3DERR_INVALIDCALL;
    const bool renderTarget = (r.usage & D3DUSAGE_RENDERTARGET) != 0;
    const bool depthStencil = (r.usage & D3DUSAGE_DEPTHSTENCIL) != 0;
    const bool autoMips = (r.usage & D3DUSAGE_AUTOGENMIPMAP) != 0;
    // Render targets need a renderable format and the default pool. Depth usage and a depth format
    // must come together, so either one alone fails. Volumes can be neither depth nor compressed,
    // and automatic mipmaps need a colour format with a level count of 0 or 1.
    if ((renderTarget && (!format->renderable || r.pool != D3DPOOL_DEFAULT)) ||
        (depthStencil != (format->kind == FormatKind::Depth)) ||
        (depthStencil && r.target == GL_TEXTURE_3D) ||
        (format->kind == FormatKind::Compressed && r.target == GL_TEXTURE_3D) ||
        (autoMips && (format->kind != FormatKind::Colour || r.levels > 1)))
        return D3DERR_INVALIDCALL;
    // Depth shrinks along the mip chain only in a volume, so the other targets count as depth 1.
    // Asking for more levels than the chain can hold is an error, not clamped.
    const UINT full = fullLevelCount(r.width, r.height, r.target == GL_TEXTURE_3D ? r.depth : 1);
    if (r.levels > full)
        return D3DERR_INVALIDCALL;
    // With automatic mipmaps the full chain is allocated even when the program asked for 1 level,
    // as the generated levels need room.
    const UINT levels = r.levels == 0 || autoMips ? full : r.levels;
    storage =
        TextureStorage::create(device, *format, {r.target, r.width, r.height, r.depth, levels, 0}, autoMips);
    return storage ? D3D_OK : D3DERR_OUTOFVIDEOMEMORY;
}

GLsizei sampleCount(D3DMULTISAMPLE_TYPE type) {
    // From D3DMULTISAMPLE_2_SAMPLES on, the enum value is the sample count, so
    // D3DMULTISAMPLE_4_SAMPLES gives 4. D3DMULTISAMPLE_NONE gives 0, meaning an ordinary texture;
    // the nonmaskable type would as well, but the caller refuses it first.
    return type >= D3DMULTISAMPLE_2_SAMPLES ? GLsizei(type) : 0;
}

} // namespace

HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DTexture9** texture, HANDLE*) {
    if (FAILED(nullOut(texture)))
        return D3DERR_INVALIDCALL;
    if (const HRESULT fault = injectedFailure(FaultCall::createTexture); FAILED(fault))
        return fault;
    std::unique_ptr<TextureStorage> storage;
    const HRESULT result =
        makeTextureStorage(*this, {GL_TEXTURE_2D, width, height, 1, levels, usage, format, pool}, storage);
    if (FAILED(result))
        return result;
    *texture = new Texture2D(*this, std::move(storage), usage, pool);
    return D3D_OK;
}

HRESULT Device::CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage,
                                    D3DFORMAT format, D3DPOOL pool, IDirect3DVolumeTexture9** texture,
                                    HANDLE*) {
    if (FAILED(nullOut(texture)))
        return D3DERR_INVALIDCALL;
    if (const HRESULT fault = injectedFailure(FaultCall::createVolumeTexture); FAILED(fault))
        return fault;
    // The shared checks would accept a renderable volume format, so render-target volumes are
    // refused here. Depth-stencil volumes are left to makeTextureStorage.
    if ((usage & D3DUSAGE_RENDERTARGET) != 0)
        return D3DERR_INVALIDCALL;
    std::unique_ptr<TextureStorage> storage;
    const HRESULT result = makeTextureStorage(
        *this, {GL_TEXTURE_3D, width, height, depth, levels, usage, format, pool}, storage);
    if (FAILED(result))
        return result;
    *texture = new VolumeTexture(*this, std::move(storage), usage, pool);
    return D3D_OK;
}

HRESULT Device::CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DCubeTexture9** texture, HANDLE*) {
    if (FAILED(nullOut(texture)))
        return D3DERR_INVALIDCALL;
    if (const HRESULT fault = injectedFailure(FaultCall::createCubeTexture); FAILED(fault))
        return fault;
    std::unique_ptr<TextureStorage> storage;
    // The edge length serves as both width and height, since GL requires square cube faces.
    const HRESULT result = makeTextureStorage(
        *this, {GL_TEXTURE_CUBE_MAP, edgeLength, edgeLength, 1, levels, usage, format, pool}, storage);
    if (FAILED(result))
        return result;
    *texture = new CubeTexture(*this, std::move(storage), usage, pool);
    return D3D_OK;
}

// The multisample quality, the lockable flag and the shared handle are ignored.
HRESULT Device::CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                                   DWORD, BOOL, IDirect3DSurface9** surface, HANDLE*) {
    if (FAILED(nullOut(surface)))
        return D3DERR_INVALIDCALL;
    if (const HRESULT fault = injectedFailure(FaultCall::createRenderTarget); FAILED(fault))
        return fault;
    const FormatInfo* info = findFormat(format);
    if (info == nullptr || !info->renderable)
        return D3DERR_INVALIDCALL;
    return createSurfaceOfItsOwn(width, height, *info, multiSample, D3DUSAGE_RENDERTARGET, surface);
}

// The caller must have nulled the out pointer and matched the format to the usage; this method
// checks only the size and the sample type.
HRESULT Device::createSurfaceOfItsOwn(UINT width, UINT height, const FormatInfo& info,
                                      D3DMULTISAMPLE_TYPE multiSample, DWORD usage,
                                      IDirect3DSurface9** surface) {
    const UINT limit = UINT(limits_.maxTextureSize);
    // The largest sample type is 16, and a nonmaskable type is refused because its value does not
    // name a sample count.
    if (width == 0 || height == 0 || width > limit || height > limit ||
        multiSample == D3DMULTISAMPLE_NONMASKABLE || multiSample > D3DMULTISAMPLE_16_SAMPLES)
        return D3DERR_INVALIDCALL;
    const GLsizei samples = sampleCount(multiSample);
    // GL keeps multisampled textures under a target of their own: 4 samples select
    // GL_TEXTURE_2D_MULTISAMPLE, none selects GL_TEXTURE_2D. Either way there is a single level.
    const TextureShape shape{samples > 0 ? GLenum(GL_TEXTURE_2D_MULTISAMPLE) : GLenum(GL_TEXTURE_2D),
                             width,
                             height,
                             1,
                             1,
                             samples};
    std::unique_ptr<TextureStorage> storage = TextureStorage::create(*this, info, shape, false);
    // Failure here is D3DERR_NOTAVAILABLE, unlike the texture path, which returns
    // D3DERR_OUTOFVIDEOMEMORY.
    if (!storage)
        return D3DERR_NOTAVAILABLE;
    *surface = new Surface(*this, std::move(storage), usage, D3DPOOL_DEFAULT);
    return D3D_OK;
}

HRESULT Device::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                          D3DMULTISAMPLE_TYPE multiSample, DWORD, BOOL,
                                          IDirect3DSurface9** surface, HANDLE*) {
    if (FAILED(nullOut(surface)))
        return D3DERR_INVALIDCALL;
    if (const HRESULT fault = injectedFailure(FaultCall::createDepthStencilSurface); FAILED(fault))
        return fault;
    const FormatInfo* info = findFormat(format);
    // Tests the format kind, so a colour format fails here even if it is renderable.
    if (info == nullptr || info->kind != FormatKind::Depth)
        return D3DERR_INVALIDCALL;
    return createSurfaceOfItsOwn(width, height, *info, multiSample, D3DUSAGE_DEPTHSTENCIL, surface);
}

HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                   IDirect3DVertexBuffer9** buffer, HANDLE*) {
    // nullOut runs first in the condition, so the result is null even when the length is refused.
    // An empty buffer is an error.
    if (FAILED(nullOut(buffer)) || length == 0)
        return D3DERR_INVALIDCALL;
    if (const HRESULT fault = injectedFailure(FaultCall::createVertexBuffer); FAILED(fault))
        return fault;
    *buffer = new VertexBuffer(*this, length, usage, fvf, pool);
    return D3D_OK;
}

HRESULT Device::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DIndexBuffer9** buffer, HANDLE*) {
    // Only 16-bit and 32-bit index formats pass; the draw code later takes the index size and GL
    // type from the buffer.
    if (FAILED(nullOut(buffer)) || length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    if (const HRESULT fault = injectedFailure(FaultCall::createIndexBuffer); FAILED(fault))
        return fault;
    *buffer = new IndexBuffer(*this, length, usage, format, pool);
    return D3D_OK;
}

HRESULT Device::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                        IDirect3DVertexDeclaration9** declaration) {
    if (FAILED(nullOut(declaration)) || elements == nullptr)
        return D3DERR_INVALIDCALL;
    if (const HRESULT fault = injectedFailure(FaultCall::createVertexDeclaration); FAILED(fault))
        return fault;
    // The outcome of parsing the elements comes back through result, which is returned as it
    // stands, so create has to set it when it fails.
    HRESULT result = D3D_OK;
    *declaration = VertexDeclaration::create(*this, elements, &result);
    return result;
}

} // namespace d3d9port
