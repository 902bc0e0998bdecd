#include "demo_app.h"

#include <port_com.h>

IDirect3DDevice9* demoDevice = nullptr;

namespace {

DemoApp* registeredApp = nullptr;

constexpr DWORD escapeWaitMilliseconds = 300;

} // namespace

DemoApp::DemoApp(float startOffset) : startBeat(startOffset) {
    registeredApp = this;
}

DemoApp::~DemoApp() {
    portRelease(backBuffer);
    portRelease(backDepthStencil);
    if (demoDevice == device)
        demoDevice = nullptr;
    portRelease(device);
    portRelease(direct3d);
    if (registeredApp == this)
        registeredApp = nullptr;
}

DemoApp* DemoApp::instance() {
    return registeredApp;
}

int DemoApp::init(SetupChoices& choices) {
    fullscreen = choices.fullscreen;
    music = choices.music;
    vsync = choices.vsync;
    frameCount = 0;
    if (const int code = createDevice(choices); code != 0)
        return code;
    demoDevice = device;
    if (const int code = setUpDisplayState(); code != 0)
        return code;
    device->ShowCursor(FALSE);
    ready = true;
    return 0;
}

HRESULT DemoApp::renderFrame() {
    device->SetRenderTarget(0, backBuffer);
    device->SetViewport(&fullViewport);
    if (FAILED(device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(0, 0, 0, 0), 1.0f, 0))) {
        lastError = L"Clear failed";
        quitRequestedFlag = true;
    }
    device->BeginScene();
    device->EndScene();
    const HRESULT presented = device->Present(nullptr, nullptr, nullptr, nullptr);
    ++frameCount;
    return presented;
}

LRESULT DemoApp::handleMessage(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (!ready || message != WM_KEYDOWN || wParam != VK_ESCAPE)
        return 0;
    if (music) {
        const DWORD pressed = GetTickCount();
        while (GetTickCount() - pressed < escapeWaitMilliseconds) {
        }
    }
    quitRequestedFlag = true;
    return 0;
}

// Calls made before the loading screen's effect exists draw nothing; the screen comes with it.
void DemoApp::loadingStep() {}
