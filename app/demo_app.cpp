/*
 * Manages the life of the one application object: the constructor registers it, init builds the
 * show through an ordered table of steps, and the destructor takes it all down. The free functions
 * reach the object through registeredApp and fall back to doing nothing, or to null, while none is
 * registered. The device has to come first and the loading screen second, because later steps draw
 * the ring through both. Escape is answered only once init has completed.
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

#include <functional>

IDirect3DDevice9* demoDevice = nullptr;

namespace {

DemoApp* registeredApp = nullptr;

constexpr DWORD escapeWaitMilliseconds = 300;
constexpr float showScriptBaseBeat = 8.0f;

// The level-0 surface holds a COM reference of its own, so releasing the texture alone would not
// free the target.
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
    // The comparison runs while the member still names this object's device, so a global that
    // points at another device is left alone.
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

void demoLoadingStep() {
    if (registeredApp != nullptr)
        registeredApp->loadingStep();
}

void demoDrawScreenQuad() {
    if (registeredApp != nullptr)
        registeredApp->drawScreenQuad();
}

IDirect3DTexture9* demoRandomTexture() {
    return registeredApp != nullptr ? registeredApp->randomNoiseTexture() : nullptr;
}

int DemoApp::init(SetupChoices& choices) {
    fullscreen = choices.fullscreen;
    music = choices.music;
    vsync = choices.vsync;
    // Absolute beats become script beats by subtracting this: beat 20 is local beat 12.
    scriptBaseBeat = showScriptBaseBeat;
    endBeat = showEndBeat;
    bpm = showTempo;
    frameCount = 0;
    // The start-up's steps in order, with the codes each can return (texts in startup_code.h) and the
    // loading-ring steps each draws itself; the first failure ends the start-up.
    const std::function<int()> steps[] = {
        [&] { return createDevice(choices); },  // deviceFailed, resourceFailed ("Util")
        [&] { return createLoadingScreen(); },  // resourceFailed
        [&] { return publishDevice(); },        // cannot fail
        [&] { return setUpDisplayState(); },    // resourceFailed
        [&] { return createNoiseTextures(); },  // resourceFailed; 9 ring steps
        [&] { return createPictureTargets(); }, // targetFailed, deviceFailed; 9 ring steps
        [&] { return createBloom(); },          // 1 ring step after the bloom's own
        [&] { return createTimer(); },          // cannot fail
        [&] { return startMusic(); },           // musicFailed; 1 ring step
        [&] { return createTimeline(); },       // resourceFailed (a part failed)
        [&] { return loadPostEffects(); },      // shaderFailed, deviceFailed; 2 ring steps
    };
    // Each step returns started or its own failure code, and that code goes to the caller
    // unchanged; ready then stays false and postLoad is not run.
    for (const std::function<int()>& step : steps)
        if (const int code = step(); code != started)
            return code;
    ready = true;
    ResourceManager::instance()->postLoad();
    return started;
}

int DemoApp::publishDevice() {
    demoDevice = device;
    return started;
}

int DemoApp::createTimer() {
    // This timer only serves until the first frame, when startShow replaces it with one set to the
    // recomputed start beat.
    timer = new DemoTimer(startBeat);
    return started;
}

LRESULT DemoApp::handleMessage(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (!ready || message != WM_KEYDOWN || wParam != VK_ESCAPE)
        return 0;
    if (music) {
        const DWORD pressed = GetTickCount();
        // The unsigned difference stays right when the tick counter wraps: pressed at 100 before
        // the wrap and read at 200 after it gives 300, which ends the wait.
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
    // A fan over four vertices gives two triangles, the whole quad; the stride of 32 bytes set
    // above must match the quad's vertex layout.
    device->DrawIndexedPrimitive(D3DPT_TRIANGLEFAN, 0, 0, 4, 0, 2);
}
