/*
 * Sets up the device on an SDL window with a GL 4.5 core context, and handles its lifetime,
 * capabilities, scenes and presentation. create checks the parameters, makes the context and
 * switches to full screen before it constructs the Device; the default surfaces follow as a
 * separate step that can report failure. Rendering goes to a back buffer surface of the device's
 * own, which Present copies into the window. Two counts decide the lifetime: references_ for the
 * program and holds_ for what still depends on the device.
 */
#include "device.h"

#include <win32_sdl.h>

#include "diagnostics.h"
#include "fault_injection.h"
#include "textures.h"

#include <algorithm>

namespace d3d9port {

namespace {

constexpr GLint contextMajor = 4;
constexpr GLint contextMinor = 5;

// Direct3D front faces are clockwise on screen. GL measures winding in normalised device coordinates
// (y up), and upper-left clip control leaves that as it is, so GL's clockwise is the screen's.
constexpr GLenum clockwiseWinding = GL_CW;

// Every interval except IMMEDIATE waits for one vertical blank, including the default of 0.
int swapInterval(UINT presentationInterval) {
    return presentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1;
}

// The display mode has to be set on the window before the switch, because SDL applies it on
// entering full screen.
HRESULT makeFullScreen(SDL_Window* window, const D3DPRESENT_PARAMETERS& p) {
    SDL_DisplayMode wanted{};
    wanted.w = int(p.BackBufferWidth);
    wanted.h = int(p.BackBufferHeight);
    wanted.refresh_rate = int(p.FullScreen_RefreshRateInHz);
    SDL_DisplayMode closest{};
    // SDL looks for a mode at least as large as the wanted one and returns null if the display has
    // none. The chosen mode can be larger than the back buffer, in which case Present scales the
    // picture. A refresh rate of 0 leaves the rate to SDL.
    if (SDL_GetClosestDisplayMode(SDL_GetWindowDisplayIndex(window), &wanted, &closest) == nullptr)
        return D3DERR_NOTAVAILABLE;
    if (SDL_SetWindowDisplayMode(window, &closest) != 0)
        return D3DERR_NOTAVAILABLE;
    // Where no window manager takes the window to full screen, it would keep the client position and
    // size of its captioned frame; cover the display with it first.
    SDL_Rect display{};
    // Failing to read the bounds is not fatal; the window then goes to full screen from where it
    // is.
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display) == 0) {
        SDL_SetWindowPosition(window, display.x, display.y);
        SDL_SetWindowSize(window, closest.w, closest.h);
    }
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0)
        return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

bool validParameters(const D3DPRESENT_PARAMETERS& p) {
    const bool colourOk = p.BackBufferFormat == D3DFMT_X8R8G8B8 || p.BackBufferFormat == D3DFMT_A8R8G8B8;
    const bool depthOk = !p.EnableAutoDepthStencil || findFormat(p.AutoDepthStencilFormat) != nullptr;
    const bool depthKind =
        !p.EnableAutoDepthStencil || findFormat(p.AutoDepthStencilFormat)->kind == FormatKind::Depth;
    // Zero sizes are refused here, so a windowed request must have had its sizes filled in
    // already. NONMASKABLE is excluded by itself because its value 1 lies inside the range allowed
    // by the comparison before it.
    return colourOk && depthOk && depthKind && p.BackBufferCount <= 3 && p.BackBufferWidth > 0 &&
           p.BackBufferHeight > 0 && p.MultiSampleType <= D3DMULTISAMPLE_16_SAMPLES &&
           p.MultiSampleType != D3DMULTISAMPLE_NONMASKABLE;
}

} // namespace

IDirect3DDevice9* publicDevice(Device& device) {
    return &device;
}

// Gives null for a null pointer or for a device that is not of this class.
Device* portDevice(IDirect3DDevice9* device) {
    return dynamic_cast<Device*>(device);
}

// Until the Device exists, each failing path must delete the context itself; afterwards the
// destructor does it.
HRESULT Device::create(SDL_Window* window, D3DPRESENT_PARAMETERS& parameters, IDirect3DDevice9** device) {
    if (device == nullptr)
        return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (window == nullptr || (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) == 0)
        return D3DERR_INVALIDCALL;
    // Only the missing dimension is taken from the window: width 0 and height 600 in an 800 by 500
    // window become 800 by 600. The caller sees the result in its own structure. Full screen gets
    // no such help, so a zero size fails the check below.
    if (parameters.Windowed && (parameters.BackBufferWidth == 0 || parameters.BackBufferHeight == 0)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        parameters.BackBufferWidth = parameters.BackBufferWidth != 0 ? parameters.BackBufferWidth : UINT(w);
        parameters.BackBufferHeight =
            parameters.BackBufferHeight != 0 ? parameters.BackBufferHeight : UINT(h);
    }
    // Must precede validParameters, which does not accept the unknown format.
    if (parameters.Windowed && parameters.BackBufferFormat == D3DFMT_UNKNOWN)
        parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    if (!validParameters(parameters))
        return D3DERR_INVALIDCALL;
    // SDL reads these attributes when it creates the context, so they have to be set first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, contextMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, contextMinor);
#ifndef NDEBUG
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_DEBUG_FLAG);
#endif
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr)
        return D3DERR_NOTAVAILABLE;
    // The same encoding as epoxy's: 4 * 10 + 5 = 45.
    if (epoxy_gl_version() < contextMajor * 10 + contextMinor) {
        SDL_GL_DeleteContext(context);
        return D3DERR_NOTAVAILABLE;
    }
    // Comes after the context and version checks, so a machine that cannot run the device does not
    // have its display mode changed.
    if (!parameters.Windowed && FAILED(makeFullScreen(window, parameters))) {
        SDL_GL_DeleteContext(context);
        return D3DERR_NOTAVAILABLE;
    }
    // The interval belongs to the current context, so it can be set only once the context exists.
    // The result is not checked: a driver that refuses keeps its own interval and creation goes
    // on.
    SDL_GL_SetSwapInterval(swapInterval(parameters.PresentationInterval));
    auto* made = new Device(window, context, parameters);
    const HRESULT result = made->createDefaultSurfaces();
    if (FAILED(result)) {
        // Release rather than delete, because the back buffer may already exist and be bound when
        // the depth surface fails; unbindAll then lets go of it.
        made->Release();
        return result;
    }
    *device = made;
    return D3D_OK;
}

Device::Device(SDL_Window* window, SDL_GLContext context, const D3DPRESENT_PARAMETERS& parameters)
    : window_(window), context_(context), parameters_(parameters),
      renderStates_(defaultRenderStates(parameters.EnableAutoDepthStencil != FALSE)) {
    // Paired with releaseSdlWindow in the destructor, so the window is held for as long as the
    // context drawn to it.
    win32port::holdSdlWindow(window_);
    setUpContext();
    samplerStates_.fill(defaultSamplerStates());
    glCreateSamplers(GLsizei(samplers_.size()), samplers_.data());
    // Sampler object s goes to texture unit s, which keeps sampler stage and unit numbers the
    // same.
    for (unsigned stage = 0; stage < textureUnitCount; ++stage)
        gl_.sampler(stage, samplers_[stage]);
}

// Needs the new context current, which create has ensured. These settings are made once for the
// whole life of the context.
void Device::setUpContext() {
    enableGlDebugOutput();
    // Direct3D clip space has depth from 0 to 1, where GL's default is -1 to 1, and its image row
    // 0 is the top. With this setting shader output needs no correction for either, and rendered
    // rows are stored top first.
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    glFrontFace(clockwiseWinding);
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    // Lets the vertex shader set the point size; otherwise GL would use the fixed size of
    // glPointSize.
    glEnable(GL_PROGRAM_POINT_SIZE);
    // Rows are taken as tightly packed. With GL's default alignment of 4, a row of 3 bytes would
    // be read as if it took 4, and each later row would start too far on.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limits_.maxTextureSize);
    glGetIntegerv(GL_MAX_3D_TEXTURE_SIZE, &limits_.max3dTextureSize);
    glGetIntegerv(GL_MAX_CUBE_MAP_TEXTURE_SIZE, &limits_.maxCubeSize);
    // The query is an error on a context without this feature, so maxAnisotropy then keeps its
    // initial value.
    if (epoxy_gl_version() >= 46 || epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic") ||
        epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &limits_.maxAnisotropy);
}

// The creation calls each return a reference, which the members keep. Binding goes through the
// ordinary setters, so unbindAll releases the bound targets and these members separately. A
// failure after the back buffer is made leaves it in place for Release to clean up.
HRESULT Device::createDefaultSurfaces() {
    IDirect3DSurface9* surface = nullptr;
    const D3DPRESENT_PARAMETERS& p = parameters_;
    HRESULT result = CreateRenderTarget(p.BackBufferWidth, p.BackBufferHeight, p.BackBufferFormat,
                                        p.MultiSampleType, p.MultiSampleQuality, FALSE, &surface, nullptr);
    if (FAILED(result))
        return result;
    backBuffer_ = portSurface(surface);
    SetRenderTarget(0, backBuffer_);
    if (p.EnableAutoDepthStencil) {
        result = CreateDepthStencilSurface(p.BackBufferWidth, p.BackBufferHeight, p.AutoDepthStencilFormat,
                                           p.MultiSampleType, p.MultiSampleQuality, FALSE, &surface, nullptr);
        if (FAILED(result))
            return result;
        autoDepthStencil_ = portSurface(surface);
        SetDepthStencilSurface(autoDepthStencil_);
    }
    return D3D_OK;
}

// GL objects go while the context still exists, and the context goes before the hold on its
// window.
Device::~Device() {
    framebuffers_.deleteAll(gl_);
    glDeleteSamplers(GLsizei(samplers_.size()), samplers_.data());
    SDL_GL_DeleteContext(context_);
    win32port::releaseSdlWindow(window_);
}

HRESULT Device::QueryInterface(REFIID, void** object) {
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Device::AddRef() {
    return ++references_;
}

// Once the program's last reference is gone, the device drops everything bound to it. Without the
// extra hold, releasing one binding could delete the device in the middle of unbindAll.
ULONG Device::Release() {
    const ULONG left = --references_;
    if (left != 0)
        return left;
    retain(); // keeps this alive while the bindings let go
    unbindAll();
    releaseHold();
    return 0;
}

// Deletes only when both counts are zero. If the program releases the device but keeps one object
// that holds it, holds_ is still 1 after Release, and the device and its context last until that
// object lets go.
void Device::releaseHold() {
    if (--holds_ == 0 && references_ == 0)
        delete this;
}

// Null goes through the normal setters, so unbinding does the same bookkeeping as rebinding.
void Device::unbindAll() {
    for (DWORD stage = 0; stage < textureUnitCount; ++stage)
        SetTexture(stage, nullptr);
    for (UINT stream = 0; stream < streamCount; ++stream)
        SetStreamSource(stream, nullptr, 0, 0);
    SetIndices(nullptr);
    SetVertexDeclaration(nullptr);
    for (Surface*& target : targets_)
        portRelease(target);
    portRelease(depthStencil_);
    portRelease(backBuffer_);
    portRelease(autoDepthStencil_);
}

// GL may give a deleted texture's name to a new one. A cached framebuffer or binding under the old
// name would then seem to match, so both caches must drop it and the framebuffer is marked for
// another look.
void Device::forgetTexture(GLuint texture) {
    framebuffers_.forgetTexture(texture, gl_);
    dirty_ |= dirtyFramebuffer;
    gl_.forgetTexture(texture);
}

void Device::deleteProgram(GLuint program) {
    // A deleted current program counts as none, so draws do nothing until setProgram supplies
    // another.
    if (program_ == program)
        program_ = 0;
    gl_.forgetProgram(program);
    glDeleteProgram(program);
}

// The structure is cleared before the fault check, so an injected failure leaves zeros.
HRESULT Device::GetDeviceCaps(D3DCAPS9* caps) {
    if (caps == nullptr)
        return D3DERR_INVALIDCALL;
    *caps = {};
    if (const HRESULT fault = injectedFailure(FaultCall::getDeviceCaps); FAILED(fault))
        return fault;
    caps->DeviceType = D3DDEVTYPE_HAL;
    caps->Caps2 = D3DCAPS2_CANAUTOGENMIPMAP;
    caps->PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
    const DWORD filters = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MIPFPOINT |
                          D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
    caps->TextureFilterCaps = filters;
    caps->CubeTextureFilterCaps = filters;
    caps->VolumeTextureFilterCaps = filters;
    caps->StretchRectFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR |
                                  D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
    // The limits were read from the device's own context in setUpContext, not from the adapter's
    // probe.
    caps->MaxTextureWidth = DWORD(limits_.maxTextureSize);
    caps->MaxTextureHeight = DWORD(limits_.maxTextureSize);
    caps->MaxVolumeExtent = DWORD(limits_.max3dTextureSize);
    caps->MaxAnisotropy = DWORD(limits_.maxAnisotropy);
    caps->MaxSimultaneousTextures = 8;
    caps->MaxStreams = streamCount;
    caps->MaxStreamStride = 2048;
    caps->MaxPrimitiveCount = 0x7FFFFFFF;
    caps->MaxVertexIndex = 0x7FFFFFFF;
    caps->VertexShaderVersion = D3DVS_VERSION(3, 0);
    caps->MaxVertexShaderConst = 256;
    caps->PixelShaderVersion = D3DPS_VERSION(3, 0);
    caps->NumSimultaneousRTs = colourTargetCount;
    caps->MaxVertexShader30InstructionSlots = 32768;
    caps->MaxPixelShader30InstructionSlots = 32768;
    return D3D_OK;
}

// Scenes do not nest: a second BeginScene fails and leaves the first open, and EndScene fails
// without one.
HRESULT Device::BeginScene() {
    if (inScene_)
        return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

HRESULT Device::EndScene() {
    if (!inScene_)
        return D3DERR_INVALIDCALL;
    inScene_ = false;
    return D3D_OK;
}

HRESULT Device::Present(const RECT* sourceRect, const RECT* destRect, HWND, const RGNDATA*) {
    // With drawing skipped, the window is not swapped either, so it keeps its last picture, and
    // the caller still sees success.
    if (drawingSkipped_)
        return D3D_OK;
    int windowWidth = 0, windowHeight = 0;
    // The drawable size is in pixels and can differ from the window size on high-density displays.
    SDL_GL_GetDrawableSize(window_, &windowWidth, &windowHeight);
    const RECT whole{0, 0, LONG(backBuffer_->width()), LONG(backBuffer_->height())};
    const RECT source = sourceRect != nullptr ? *sourceRect : whole;
    // Without a destination the picture fills the drawable. Rows are flipped in the blit: in a
    // window 600 high, top 100 and bottom 300 become 500 and 300.
    const RECT dest = destRect != nullptr ? *destRect : RECT{0, 0, windowWidth, windowHeight};
    profileSurface(PassKind::present, nullptr);
    FramebufferKey key;
    key.colour[0] = backBuffer_->attachment();
    // GL cannot scale while blitting from a multisampled source, so the samples are first resolved
    // into a temporary texture. It is declared at this level because it has to outlive the blit.
    std::unique_ptr<TextureStorage> resolved;
    if (backBuffer_->isMultisampled()) {
        resolved = resolveMultisampled(*backBuffer_);
        key.colour[0] = {resolved->name(), 0, -1};
    }
    prepareForBlit();
    // Equal sizes copy pixel for pixel with nearest filtering; linear is needed only when the
    // picture is scaled.
    const bool sameSize = source.right - source.left == dest.right - dest.left &&
                          source.bottom - source.top == dest.bottom - dest.top;
    // The window's row 0 is its bottom row; the back buffer's is its top.
    glBlitNamedFramebuffer(framebuffers_.get(key), 0, source.left, source.top, source.right, source.bottom,
                           dest.left, windowHeight - dest.top, dest.right, windowHeight - dest.bottom,
                           GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(window_);
    return D3D_OK;
}

// Returns the state from before the call, so it has to be queried before it is changed.
BOOL Device::ShowCursor(BOOL show) {
    const int wasShown = SDL_ShowCursor(SDL_QUERY);
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    return wasShown == SDL_ENABLE ? TRUE : FALSE;
}

} // namespace d3d9port
