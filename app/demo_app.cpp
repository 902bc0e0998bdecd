/*
 * Brings the show up, tears it down and handles the Escape key. Start-up is one chain of create
 * steps in which the first non-zero code ends init and is handed to the caller. Later steps rely
 * on what earlier ones made, so the device comes first and the loading screen directly after it.
 * The destructor copes with a chain that stopped halfway, because pointers that were never filled
 * are still null.
 */
#include "demo_app.h"
#include "show_timing.h"

#include "assets/resource_manager.h"
#include "effects/blur_utils.h"
#include "platform/demo_timer.h"
#include "platform/music_player.h"
#include "platform/util.h"
#include "show/timeline.h"

#include <port_com.h>

IDirect3DDevice9* demoDevice = nullptr;

namespace {

DemoApp* registeredApp = nullptr;

constexpr DWORD escapeWaitMilliseconds = 300;
constexpr float showScriptBaseBeat = 8.0f;

void release(RenderTarget& target) {
    portRelease(target.surface);
    portRelease(target.texture);
}

} // namespace

DemoApp::DemoApp(float startOffset) : startBeat(startOffset) {
    registeredApp = this;
}

DemoApp::~DemoApp() {
    if (musicPlayer != nullptr)
        musicPlayer->free();
    delete musicPlayer;
    delete timeline;
    delete bloom;
    for (RenderTarget* target : {&sceneTarget, &glowTarget, &normalTarget, &depthTarget, &halfTargets[0],
                                 &halfTargets[1], &radialTargets[0], &radialTargets[1]})
        release(*target);
    portRelease(pictureDepthStencil);
    portRelease(backBuffer);
    portRelease(backDepthStencil);
    delete timer;
    portRelease(font);
    // The global is cleared before the device goes, and only if it still names this object's
    // device, so geometry code is not left with a dangling pointer.
    if (demoDevice == device)
        demoDevice = nullptr;
    portRelease(device);
    portRelease(noiseTexture);
    portRelease(randomTexture);
    portRelease(noiseVolume);
    portRelease(loadingEffect);
    portRelease(loadingDeclaration);
    portRelease(loadingVertices);
    portRelease(loadingIndices);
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
    scriptBaseBeat = showScriptBaseBeat;
    endBeat = showEndBeat;
    bpm = showTempo;
    frameCount = 0;
    if (const int code = createDevice(choices); code != 0)
        return code;
    if (const int code = createLoadingScreen(); code != 0)
        return code;
    // Published before the steps below, so code reached from them can already read the global.
    demoDevice = device;
    if (const int code = setUpDisplayState(); code != 0)
        return code;
    if (const int code = createNoiseTextures(); code != 0)
        return code;
    if (const int code = createPictureTargets(); code != 0)
        return code;
    if (const int code = createBloom(); code != 0)
        return code;
    // Provisional clock: startShow replaces it at the first frame, so loading time does not count
    // as show time.
    timer = new DemoTimer(startBeat);
    if (const int code = startMusic(); code != 0)
        return code;
    if (const int code = createTimeline(); code != 0)
        return code;
    if (const int code = loadPostEffects(); code != 0)
        return code;
    // Reached only when each step returned 0; until then handleMessage ignores Escape.
    ready = true;
    ResourceManager::instance()->postLoad();
    return 0;
}

LRESULT DemoApp::handleMessage(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (!ready || message != WM_KEYDOWN || wParam != VK_ESCAPE)
        return 0;
    if (music) {
        const DWORD pressed = GetTickCount();
        // Holds the calling thread for about 300 ms. The unsigned difference stays right when the
        // tick count wraps: from 0xFFFFFFF0 to 0x10 it gives 32.
        while (GetTickCount() - pressed < escapeWaitMilliseconds) {
        }
    }
    quitRequestedFlag = true;
    return 0;
}

void DemoApp::drawScreenQuad() {
    VAREVOZAZ::Util* util = VAREVOZAZ::Util::instance();
    device->SetVertexDeclaration(util->quadDeclaration());
    device->SetIndices(util->quadIndexBuffer());
    device->SetStreamSource(0, util->quadVertexBuffer(), 0, 32);
    // Four vertices as a fan give two triangles; the 32 above is the vertex stride in bytes.
    device->DrawIndexedPrimitive(D3DPT_TRIANGLEFAN, 0, 0, 4, 0, 2);
}
