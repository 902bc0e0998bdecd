#pragma once
// The Direct3D 9 device over one OpenGL 4.5 core context.
//
// State lives in arrays indexed by the Direct3D enums. Setters compare, store and mark a dirty group;
// the draw flush (device_draw.cpp) sets the GL state of the dirty groups through the GL cache.
// The implementation is split by concern: creation and presentation (device.cpp), state
// (device_state.cpp), render targets, clears and copies (device_targets.cpp), resource creation
// (device_resources.cpp), the draw flush (device_draw.cpp).
//
// Lifetime: the public reference count belongs to the program. Every object the device made holds
// the device through DeviceHold, so the GL context stays alive while any of them does: when the
// public count reaches zero the device lets go of everything bound to it, and it is destroyed once
// the last of its objects is gone too. (This is why the device counts for itself instead of using
// ComObject.)

#include "declaration.h"
#include "framebuffer_cache.h"
#include "gl_state.h"
#include "pass_profiler.h"
#include "render_states.h"
#include "sampler_states.h"
#include "surface.h"

#include <d3d9.h>

#include <SDL.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace d3d9port {

class IndexBuffer;
class TextureHolder;
class VertexBuffer;

struct StreamSource {
    VertexBuffer* buffer = nullptr; // holds a reference
    UINT offset = 0;
    UINT stride = 0;
    UINT frequency = 1; // D3DSTREAMSOURCE_* flags with a count
};

struct DeviceLimits {
    GLint maxTextureSize = 0;
    GLint max3dTextureSize = 0;
    GLint maxCubeSize = 0;
    float maxAnisotropy = 1.0f; // 1 when GL offers no anisotropic filtering
};

class Device final : public IDirect3DDevice9 {
public:
    // The device on an SDL window made with SDL_WINDOW_OPENGL.
    static HRESULT create(SDL_Window* window, D3DPRESENT_PARAMETERS& parameters, IDirect3DDevice9** device);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
    HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
    HRESULT SetScissorRect(const RECT* rect) override;
    HRESULT GetScissorRect(RECT* rect) override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour, float z,
                  DWORD stencil) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                    const RGNDATA* dirtyRegion) override;
    BOOL ShowCursor(BOOL show) override;

    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
    HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
    HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) override;

    HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) override;
    HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface) override;
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) override;
    HRESULT GetBackBuffer(UINT swapChain, UINT backBuffer, D3DBACKBUFFER_TYPE type,
                          IDirect3DSurface9** surface) override;
    HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                        const RECT* destRect, D3DTEXTUREFILTERTYPE filter) override;

    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, HANDLE* sharedHandle) override;
    HRESULT CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage,
                                D3DFORMAT format, D3DPOOL pool, IDirect3DVolumeTexture9** texture,
                                HANDLE* sharedHandle) override;
    HRESULT CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DCubeTexture9** texture, HANDLE* sharedHandle) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer9** buffer, HANDLE* sharedHandle) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer9** buffer, HANDLE* sharedHandle) override;
    HRESULT CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                               DWORD multisampleQuality, BOOL lockable, IDirect3DSurface9** surface,
                               HANDLE* sharedHandle) override;
    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                      D3DMULTISAMPLE_TYPE multiSample, DWORD multisampleQuality, BOOL discard,
                                      IDirect3DSurface9** surface, HANDLE* sharedHandle) override;
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                    IDirect3DVertexDeclaration9** declaration) override;

    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override;
    HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) override;
    HRESULT SetFVF(DWORD fvf) override;
    HRESULT GetFVF(DWORD* fvf) override;
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override;
    HRESULT GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offset,
                            UINT* stride) override;
    HRESULT SetStreamSourceFreq(UINT stream, UINT setting) override;
    HRESULT GetStreamSourceFreq(UINT stream, UINT* setting) override;
    HRESULT SetIndices(IDirect3DIndexBuffer9* indices) override;
    HRESULT GetIndices(IDirect3DIndexBuffer9** indices) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT minVertexIndex,
                                 UINT numVertices, UINT startIndex, UINT primitiveCount) override;

    // For the device's own objects and the port seam.
    void retain() { ++holds_; }
    void releaseHold();
    std::uint64_t nextSerial() { return ++serial_; }
    void setProgram(GLuint program) { program_ = program; }
    void deleteProgram(GLuint program);
    void forgetTexture(GLuint texture);
    void forgetVertexArray(GLuint vertexArray) { gl_.forgetVertexArray(vertexArray); }
    const DeviceLimits& limits() const { return limits_; }
    GlState& gl() { return gl_; }
    // A single-sampled copy of a multisampled surface.
    std::unique_ptr<TextureStorage> resolveMultisampled(Surface& surface);
    // Full colour masks and no scissor, as blits and clears need; the next draw sets them again.
    void prepareForBlit();
    FramebufferCache& framebuffers() { return framebuffers_; }
    PassProfiler& profiler() { return profiler_; }
    // Port extension d3d9_skip_drawing.h.
    void skipDrawing(bool skip) { drawingSkipped_ = skip; }

private:
    // A render target or depth-stencil surface that belongs to no texture.
    HRESULT createSurfaceOfItsOwn(UINT width, UINT height, const FormatInfo& info,
                                  D3DMULTISAMPLE_TYPE multiSample, DWORD usage, IDirect3DSurface9** surface);
    Device(SDL_Window* window, SDL_GLContext context, const D3DPRESENT_PARAMETERS& parameters);
    ~Device();
    HRESULT createDefaultSurfaces();
    void setUpContext();
    void unbindAll();
    void resetViewportTo(const Surface& target);

    // Targets.
    Attachment depthAttachmentOf(const Surface* surface) const;
    GLuint currentFramebuffer();
    void markTargetsWritten();
    // Pass profile: the span of work into the bound targets, or into one surface.
    void profileTargets();
    void profileSurface(PassKind kind, Surface* target);
    HRESULT clearRect(const Rect& rect, DWORD flags, D3DCOLOR colour, float z, DWORD stencil);
    HRESULT copySurface(Surface& source, const RECT* sourceRect, Surface& dest, const RECT* destRect,
                        GLenum filter);

    // Draw flush.
    bool flush(bool instancing);
    void flushViewportAndScissor();
    void flushDepthAndRaster();
    void flushBlend();
    void flushStencil();
    void flushTextures();
    bool flushVertexInput(bool instancing);
    UINT instanceCount() const;

    std::atomic<ULONG> references_{1}; // the program's references
    std::atomic<ULONG> holds_{0};      // objects of this device still alive
    std::uint64_t serial_ = 0;
    SDL_Window* window_;
    SDL_GLContext context_;
    D3DPRESENT_PARAMETERS parameters_;
    DeviceLimits limits_{};
    GlState gl_;
    FramebufferCache framebuffers_;
    PassProfiler profiler_;
    bool inScene_ = false;
    bool drawingSkipped_ = false; // draws, clears, copies and presents validate but change no pixel

    Surface* backBuffer_ = nullptr;                     // the device's own reference
    Surface* autoDepthStencil_ = nullptr;               // the device's own reference; null without one
    std::array<Surface*, colourTargetCount> targets_{}; // each holds a reference
    Surface* depthStencil_ = nullptr;                   // holds a reference
    D3DVIEWPORT9 viewport_{};
    RECT scissorRect_{};
    RenderStates renderStates_{};
    std::array<SamplerStates, textureUnitCount> samplerStates_{};
    std::array<IDirect3DBaseTexture9*, textureUnitCount> textures_{}; // each holds a reference
    std::array<TextureHolder*, textureUnitCount> textureHolders_{};   // the same textures, as the port's
    std::array<GLuint, textureUnitCount> samplers_{};                 // GL sampler object per stage
    std::array<StreamSource, streamCount> streams_{};
    IndexBuffer* indices_ = nullptr;           // holds a reference
    VertexDeclaration* declaration_ = nullptr; // holds a reference
    DWORD fvf_ = 0;
    GLuint program_ = 0;
    bool lastInstancing_ = false; // whether the vertex input was last set up for an instanced draw
    GLuint framebuffer_ = 0;      // of the current targets, valid unless dirtyFramebuffer is set
    unsigned dirty_ = dirtyAll;
    unsigned dirtyTextures_ = ~0u; // bit per stage
    unsigned dirtySamplers_ = ~0u; // bit per stage
};

// The port's device behind an interface; null for null or a foreign object.
Device* portDevice(IDirect3DDevice9* device);
IDirect3DDevice9* publicDevice(Device& device);

} // namespace d3d9port
