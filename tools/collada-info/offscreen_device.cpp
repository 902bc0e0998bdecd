/*
 * Creates a hidden 64 by 64 window, a Direct3D 9 object and a hardware device in that order, then
 * publishes the device through the global demoDevice. The destructor withdraws the global and
 * releases the three in reverse order, so the object must outlive everything that uses the device.
 */
#include "offscreen_device.h"

#include "app/demo_app.h"

#include <cstdlib>

namespace {

LRESULT windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

OffscreenDevice::~OffscreenDevice() {
    // Cleared first so that the global never points to a released device.
    demoDevice = nullptr;
    if (device != nullptr)
        device->Release();
    if (direct3d != nullptr)
        direct3d->Release();
    if (window != nullptr)
        DestroyWindow(window);
}

bool OffscreenDevice::create() {
    // The final 0 keeps a video driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.lpszClassName = L"ColladaInfo";
    RegisterClassExW(&windowClass);
    window = CreateWindowExW(0, L"ColladaInfo", L"collada-info", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr,
                             nullptr, nullptr);
    direct3d = Direct3DCreate9(D3D_SDK_VERSION);
    // On failure, whatever was created stays in the members for the destructor to release.
    if (window == nullptr || direct3d == nullptr)
        return false;
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferWidth = 64;
    parameters.BackBufferHeight = 64;
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.BackBufferCount = 1;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = window;
    parameters.Windowed = TRUE;
    if (FAILED(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                      D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &device)))
        return false;
    // Published only once creation has succeeded, so a failed create leaves the global untouched.
    demoDevice = device;
    return true;
}
