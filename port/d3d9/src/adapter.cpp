/*
 * Answers what a program asks before it has a device, then starts device creation. Display modes
 * come from SDL's display 0, or from the virtual display when that is on, and are reported as
 * X8R8G8B8 whatever SDL calls them. GL support and limits come from a probe that runs at the first
 * query needing it and stays in probe_ for the life of the object. Direct3DCreate9 brings up SDL
 * video before it makes the object, because the queries and the probe depend on it.
 */
#include "adapter.h"

#include "device.h"
#include "fault_injection.h"
#include "format.h"
#include "virtual_display.h"

#include <win32_sdl.h>

#include <SDL.h>

#include <algorithm>

namespace d3d9port {

namespace {

// SDL reports 0 when the refresh rate is unknown (the offscreen driver, some compositors).
constexpr UINT unknownRefreshHz = 60;

// Accepts 24 colour bits stored in 4 bytes, the layout of X8R8G8B8. A 16-bit mode fails both
// tests, and packed 24-bit RGB fails the second with 3 bytes per pixel.
bool desktopFormat(Uint32 sdlFormat) {
    return SDL_BITSPERPIXEL(sdlFormat) == 24 && SDL_BYTESPERPIXEL(sdlFormat) == 4;
}

// A refresh rate of 0 becomes 60, so callers do not see the unknown value. The format is fixed,
// not derived from mode.format.
D3DDISPLAYMODE toMode(const SDL_DisplayMode& mode) {
    const UINT refresh = mode.refresh_rate > 0 ? UINT(mode.refresh_rate) : unknownRefreshHz;
    return {UINT(mode.w), UINT(mode.h), refresh, D3DFMT_X8R8G8B8};
}

bool halAdapter(UINT adapter, D3DDEVTYPE type) {
    return adapter == D3DADAPTER_DEFAULT && type == D3DDEVTYPE_HAL;
}

// Fills the probe only when a 4.5 context comes up. On any earlier failure gl45 stays false and
// the limits stay 0, which the callers read as not available.
void probeContext(AdapterProbe& probe) {
    // A device's context may be current: it is made current again afterwards.
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
    // SDL makes GL contexts only on windows created with the OpenGL flag, hence this hidden window
    // of one pixel.
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr)
        return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    // Creating the context also makes it current, so the version and the limits below are those of
    // the new context. epoxy reports 4.5 as 45.
    if (context != nullptr && epoxy_gl_version() >= 45) {
        probe.gl45 = true;
        GLint colour = 0, depth = 0;
        glGetIntegerv(GL_MAX_COLOR_TEXTURE_SAMPLES, &colour);
        glGetIntegerv(GL_MAX_DEPTH_TEXTURE_SAMPLES, &depth);
        // Colour and depth are used together at one sample count, so the smaller limit counts: 8
        // for colour and 4 for depth gives 4.
        probe.maxSamples = std::min(colour, depth);
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &probe.maxTextureSize);
        glGetIntegerv(GL_MAX_3D_TEXTURE_SIZE, &probe.max3dTextureSize);
    }
    if (context != nullptr)
        SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    if (previousContext != nullptr)
        SDL_GL_MakeCurrent(previousWindow, previousContext);
}

} // namespace

// The flag is set before the attempt, so a failed probe is remembered too and is not repeated at
// each query.
const AdapterProbe& Direct3D9::probe() {
    if (!probe_.probed) {
        probe_.probed = true;
        probeContext(probe_);
    }
    return probe_;
}

// The list is built afresh on each call. An index taken from GetAdapterModeCount therefore fits
// EnumAdapterModes only while the display's modes stay the same.
std::vector<D3DDISPLAYMODE> Direct3D9::modes() const {
    if (virtualDisplay())
        return virtualDisplayModes();
    std::vector<D3DDISPLAYMODE> list;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, i, &mode) == 0 && desktopFormat(mode.format) && mode.w > 0 && mode.h > 0)
            list.push_back(toMode(mode));
    }
    // A driver that lists no usable mode still has its desktop mode.
    SDL_DisplayMode desktop{};
    // The desktop mode is taken without the desktopFormat test, so a desktop of another depth
    // still yields one entry. The list is empty only if this query fails as well.
    if (list.empty() && SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0)
        list.push_back(toMode(desktop));
    return list;
}

HRESULT Direct3D9::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) {
    SDL_DisplayMode desktop{};
    if (mode == nullptr || adapter != D3DADAPTER_DEFAULT)
        return D3DERR_INVALIDCALL;
    // An injected failure leaves a zeroed mode behind, not whatever the caller had in it.
    if (const HRESULT fault = injectedFailure(FaultCall::getAdapterDisplayMode); FAILED(fault)) {
        *mode = {};
        return fault;
    }
    if (virtualDisplay()) {
        *mode = virtualDesktopMode();
        return D3D_OK;
    }
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0)
        return D3DERR_INVALIDCALL;
    *mode = toMode(desktop);
    return D3D_OK;
}

UINT Direct3D9::GetAdapterModeCount(UINT adapter, D3DFORMAT format) {
    if (adapter != D3DADAPTER_DEFAULT || format != D3DFMT_X8R8G8B8)
        return 0;
    return UINT(modes().size());
}

// Past the end the result is INVALIDCALL, while an unsupported format gives NOTAVAILABLE. With
// three modes, indices 0 to 2 succeed and 3 fails.
HRESULT Direct3D9::EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT index, D3DDISPLAYMODE* mode) {
    if (mode == nullptr || adapter != D3DADAPTER_DEFAULT)
        return D3DERR_INVALIDCALL;
    if (format != D3DFMT_X8R8G8B8)
        return D3DERR_NOTAVAILABLE;
    const std::vector<D3DDISPLAYMODE> list = modes();
    if (index >= list.size())
        return D3DERR_INVALIDCALL;
    *mode = list[index];
    return D3D_OK;
}

HRESULT Direct3D9::CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                   D3DFORMAT backBufferFormat, BOOL windowed) {
    if (adapter != D3DADAPTER_DEFAULT)
        return D3DERR_INVALIDCALL;
    if (const HRESULT fault = injectedFailure(FaultCall::checkDeviceType); FAILED(fault))
        return fault;
    if (type != D3DDEVTYPE_HAL || adapterFormat != D3DFMT_X8R8G8B8)
        return D3DERR_NOTAVAILABLE;
    // An unknown back buffer format is accepted only for windowed use, where Device::create
    // replaces it with X8R8G8B8.
    const bool backOk = backBufferFormat == D3DFMT_X8R8G8B8 || backBufferFormat == D3DFMT_A8R8G8B8 ||
                        (windowed && backBufferFormat == D3DFMT_UNKNOWN);
    // The probe comes last because its first run creates a window and a context; a request refused
    // on its format does not pay for that.
    if (!backOk || !probe().gl45)
        return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

HRESULT Direct3D9::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat, BOOL,
                                              D3DMULTISAMPLE_TYPE multiSample, DWORD* qualityLevels) {
    // Cleared before any check, so every failing path reports 0 quality levels.
    if (qualityLevels != nullptr)
        *qualityLevels = 0;
    if (adapter != D3DADAPTER_DEFAULT || multiSample > D3DMULTISAMPLE_16_SAMPLES)
        return D3DERR_INVALIDCALL;
    const FormatInfo* format = findFormat(surfaceFormat);
    if (!halAdapter(adapter, type) || format == nullptr ||
        !(format->renderable || format->kind == FormatKind::Depth))
        return D3DERR_NOTAVAILABLE;
    // The enumerator's value is its sample count, so it compares directly with the limit: with
    // maxSamples 8, 4 samples pass and 16 fail. The lower bound keeps out the value 1,
    // NONMASKABLE. NONE passes without running the probe, and after a failed probe nothing else
    // does.
    const bool supported = multiSample == D3DMULTISAMPLE_NONE || (multiSample >= D3DMULTISAMPLE_2_SAMPLES &&
                                                                  GLint(multiSample) <= probe().maxSamples);
    if (!supported)
        return D3DERR_NOTAVAILABLE;
    if (qualityLevels != nullptr)
        *qualityLevels = 1;
    return D3D_OK;
}

HRESULT Direct3D9::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD,
                                D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) {
    if (device != nullptr)
        *device = nullptr;
    if (device == nullptr || parameters == nullptr || adapter != D3DADAPTER_DEFAULT)
        return D3DERR_INVALIDCALL;
    if (const HRESULT fault = injectedFailure(FaultCall::createDevice); FAILED(fault))
        return fault;
    if (type != D3DDEVTYPE_HAL)
        return D3DERR_NOTAVAILABLE;
    // The device window named in the parameters wins over the focus window. The parameters go on
    // by reference, and Device::create writes the sizes and format it fills in back to the caller.
    const HWND window = parameters->hDeviceWindow != nullptr ? parameters->hDeviceWindow : focusWindow;
    return Device::create(win32port::sdlWindow(window), *parameters, device);
}

HRESULT Direct3D9::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) {
    if (caps == nullptr || adapter != D3DADAPTER_DEFAULT)
        return D3DERR_INVALIDCALL;
    // This call must come before the reads of probe_ below, since it is what fills them. Fields
    // not set afterwards stay zero.
    if (type != D3DDEVTYPE_HAL || !probe().gl45)
        return D3DERR_NOTAVAILABLE;
    *caps = {};
    caps->DeviceType = D3DDEVTYPE_HAL;
    caps->MaxTextureWidth = DWORD(probe_.maxTextureSize);
    caps->MaxTextureHeight = DWORD(probe_.maxTextureSize);
    caps->MaxVolumeExtent = DWORD(probe_.max3dTextureSize);
    caps->VertexShaderVersion = D3DVS_VERSION(3, 0);
    caps->PixelShaderVersion = D3DPS_VERSION(3, 0);
    caps->NumSimultaneousRTs = 4;
    caps->MaxStreams = 16;
    return D3D_OK;
}

} // namespace d3d9port

// Null when the header version differs or SDL video cannot start; the version is tested first, so
// a mismatch does not start video. The caller gives the object up with Release.
IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
    if (sdkVersion != D3D_SDK_VERSION || !win32port::initVideo())
        return nullptr;
    return new d3d9port::Direct3D9();
}
