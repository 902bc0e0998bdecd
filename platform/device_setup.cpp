/*
 * Turns the setup choices into a Direct3D device and gives it its first render state. createDevice
 * reads direct3d, displayModes and multisampleTypes, so the modes must be enumerated before it;
 * setUpDisplayState then works on the device and the fullViewport it left behind. Both return
 * started on success, or a failure code with lastError naming the step. Neither undoes its earlier
 * steps when a later one fails.
 */
#include "app/demo_app.h"
#include "picture_layout.h"
#include "result_check.h"
#include "util.h"

#include <d3dx9.h>

using VAREVOZAZ::failed;

namespace {

constexpr UINT defaultAdapter = 0;

// Takes the rectangle from the arguments and only the depth range from depthRange, so the three
// viewports made below share the device's own MinZ and MaxZ.
D3DVIEWPORT9 viewport(LONG x, LONG y, LONG width, LONG height, const D3DVIEWPORT9& depthRange) {
    return {static_cast<DWORD>(x),      static_cast<DWORD>(y), static_cast<DWORD>(width),
            static_cast<DWORD>(height), depthRange.MinZ,       depthRange.MaxZ};
}

} // namespace

int DemoApp::createDevice(SetupChoices& choices) {
    // modeIndex has to be a valid index into displayModes, since operator[] does not check it.
    const D3DDISPLAYMODE mode = displayModes[static_cast<std::size_t>(choices.modeIndex)];
    if (failed(direct3d->GetAdapterDisplayMode(defaultAdapter, &presentMode))) {
        lastError = L"GetAdapterDisplayMode";
        return deviceFailed;
    }
    const BOOL windowed = choices.fullscreen ? FALSE : TRUE;
    presentParameters = {};
    presentParameters.BackBufferWidth = mode.Width;
    presentParameters.BackBufferHeight = mode.Height;
    // The format is that of the adapter's current mode; the chosen mode gives only size and
    // refresh rate.
    presentParameters.BackBufferFormat = presentMode.Format;
    presentParameters.BackBufferCount = 2;
    // An adapter that reports no multisample type at all still renders without multisampling.
    const auto multisampleIndex = static_cast<std::size_t>(choices.multisampleIndex);
    presentParameters.MultiSampleType =
        multisampleIndex < multisampleTypes.size()
            ? static_cast<D3DMULTISAMPLE_TYPE>(multisampleTypes[multisampleIndex].type)
            : D3DMULTISAMPLE_NONE;
    DWORD qualityLevels = 0;
    if (failed(direct3d->CheckDeviceMultiSampleType(defaultAdapter, D3DDEVTYPE_HAL, presentMode.Format,
                                                    windowed, presentParameters.MultiSampleType,
                                                    &qualityLevels)))
        qualityLevels = 0;
    presentParameters.MultiSampleQuality = qualityLevels - 1;
    presentParameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    presentParameters.hDeviceWindow = choices.showWindow;
    presentParameters.Windowed = windowed;
    presentParameters.EnableAutoDepthStencil = TRUE;
    presentParameters.AutoDepthStencilFormat = D3DFMT_D24S8;
    // Direct3D 9 requires a refresh rate of 0 for a windowed device.
    presentParameters.FullScreen_RefreshRateInHz = choices.fullscreen ? mode.RefreshRate : 0;
    presentParameters.PresentationInterval =
        choices.vsync ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;

    aspect = pictureAspect;
    const PictureLayout layout = computePictureLayout(mode.Width, mode.Height);
    pictureWidth = layout.width;
    pictureHeight = layout.height;
    pictureRect = layout.rect;

    if (failed(direct3d->CheckDeviceType(defaultAdapter, D3DDEVTYPE_HAL, presentMode.Format,
                                         presentMode.Format, windowed))) {
        lastError = L"Device type";
        return deviceFailed;
    }
    // Hardware vertex processing is required: there is no second attempt with software processing,
    // so an adapter without it ends here.
    if (failed(direct3d->CreateDevice(defaultAdapter, D3DDEVTYPE_HAL, choices.showWindow,
                                      D3DCREATE_HARDWARE_VERTEXPROCESSING, &presentParameters, &device))) {
        lastError = L"CreateDevice";
        return deviceFailed;
    }

    if (failed(VAREVOZAZ::Util::instance()->init(device))) {
        lastError = L"Util";
        return resourceFailed;
    }

    D3DVIEWPORT9 deviceViewport{};
    device->GetViewport(&deviceViewport);
    // Starts at 0, 0 because it is for render targets of the picture's size, which have no bars;
    // pictureViewport below places the picture in the back buffer.
    targetViewport =
        viewport(0, 0, static_cast<LONG>(pictureWidth), static_cast<LONG>(pictureHeight), deviceViewport);
    // Sized by the rectangle's edges, not by pictureWidth and pictureHeight, so with an odd bar it
    // covers the extra pixel too.
    pictureViewport = viewport(pictureRect.left, pictureRect.top, pictureRect.right - pictureRect.left,
                               pictureRect.bottom - pictureRect.top, deviceViewport);
    fullViewport =
        viewport(0, 0, static_cast<LONG>(mode.Width), static_cast<LONG>(mode.Height), deviceViewport);

    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    device->SetFVF(0);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    return started;
}

int DemoApp::setUpDisplayState() {
    // GetRenderTarget and GetDepthStencilSurface each add a reference, so both surfaces have to be
    // released in their turn.
    if (failed(device->GetRenderTarget(0, &backBuffer))) {
        lastError = L"GetRenderTarget";
        return resourceFailed;
    }
    device->GetDepthStencilSurface(&backDepthStencil);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    if (failed(D3DXCreateFontW(device, 40, 0, 400, 1, FALSE, 1, 0, 4, 0, L"Arial", &font))) {
        lastError = L"Failed to create font.";
        return resourceFailed;
    }
    D3DCAPS9 caps{};
    if (failed(device->GetDeviceCaps(&caps))) {
        lastError = L"GetDeviceCaps";
        return resourceFailed;
    }
    if (caps.PixelShaderVersion < D3DPS_VERSION(2, 0)) {
        lastError = L"PS 2.0 card required.";
        return resourceFailed;
    }
    // Clear affects only the current viewport, so the full one is set first; with the picture's
    // viewport the bars would not be cleared.
    device->SetViewport(&fullViewport);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_ARGB(255, 0, 0, 0), 1.0f, 0);
    return started;
}
