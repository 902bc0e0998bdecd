#pragma once
// The one application object: owns the device and everything the show needs at run time, performs
// the start-up sequence and renders the frames.

#include "app/music_time.h"
#include "collada/spline_track.h"
#include "platform/demo_app_calls.h"
#include "platform/frame_context.h"
#include "setup_choices.h"
#include "startup_code.h"

#include <d3d9.h>
#include <d3dx9.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

class DemoTimer;
class MusicPlayer;

namespace VAREVOZAZ {
class BlurUtils;
namespace EFFECT {
class Timeline;
}
} // namespace VAREVOZAZ

struct MultisampleEntry {
    std::wstring name;           // "None", "Non maskable", "2 samples", …
    std::int32_t type;           // D3DMULTISAMPLE_TYPE, 0 … 16
    std::uint32_t qualityLevels; // as the adapter reports them
};

// A render target as a texture and its level-0 surface.
struct RenderTarget {
    IDirect3DTexture9* texture = nullptr;
    IDirect3DSurface9* surface = nullptr;
};

class DemoApp {
public:
    explicit DemoApp(float startOffset);
    ~DemoApp();
    DemoApp(const DemoApp&) = delete;
    DemoApp& operator=(const DemoApp&) = delete;

    static DemoApp* instance();

    // Display modes and the device (platform/display_modes.cpp, platform/device_setup.cpp).
    int enumerateDisplayModes();
    std::size_t displayModeCount() const { return displayModes.size(); }
    const D3DDISPLAYMODE& displayMode(std::size_t index) const { return displayModes[index]; }
    std::size_t defaultDisplayModeIndex() const;
    std::size_t multisampleCount() const { return multisampleTypes.size(); }
    MultisampleEntry multisampleEntry(std::size_t index) const { return multisampleTypes[index]; }

    int init(SetupChoices& choices);
    HRESULT renderFrame();
    bool quitRequested() const { return quitRequestedFlag; }
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    int shutdown() { return 0; }
    void loadingStep();
    void drawScreenQuad();

    const std::wstring& lastErrorText() const { return lastError; }
    IDirect3DDevice9* direct3dDevice() const { return device; }
    IDirect3DTexture9* greyNoiseTexture() const { return noiseTexture; }
    IDirect3DTexture9* randomNoiseTexture() const { return randomTexture; }
    IDirect3DSurface9* backBufferSurface() const { return backBuffer; }
    const FrameContext& currentFrame() const { return frameContext; }
    std::uint32_t loadingStepsDrawn() const { return loadingStepCount; }
    std::uint32_t framesRendered() const { return frameCount; }
    IDirect3DTexture9* sceneTexture() const { return sceneTarget.texture; }
    IDirect3DSurface9* sceneSurface() const { return sceneTarget.surface; }
    VAREVOZAZ::EFFECT::Timeline* showTimeline() const { return timeline; }

private:
    int createDevice(SetupChoices& choices);
    int setUpDisplayState();
    int createLoadingScreen();
    int createNoiseTextures();
    int noiseTextureFailed();
    int publishDevice();
    int createPictureTargets();
    int createSceneTarget();
    int createTargetTexture(UINT width, UINT height, D3DFORMAT format, RenderTarget& target);
    int takeTargetSurface(RenderTarget& target);
    int createRenderTarget(UINT width, UINT height, D3DFORMAT format, RenderTarget& target);
    int createRadialTargets();
    int createTimer();
    int startMusic();
    int createBloom();
    int createTimeline();
    int loadPostEffects();
    void startShow();
    void readShowTime();
    void clearOrQuit(DWORD flags);
    void renderScene();
    void blurScene();
    void buildGlow();
    void composite(const D3DXVECTOR3& amplitude);
    void drawPostPass(int effect, const char* technique, IDirect3DSurface9* target);

    D3DXVECTOR4 tint{0.0f, 0.0f, 0.0f, 0.0f}; // given to every frame and to the composite
    std::vector<D3DDISPLAYMODE> displayModes; // desktop-format modes, in the dialog's order
    D3DDISPLAYMODE desktopMode{};             // read during enumeration
    std::vector<MultisampleEntry> multisampleTypes;
    std::uint32_t loadingStepCount = 0; // loading-screen steps drawn so far
    RECT pictureRect{};                 // where the 16:9 picture lies in the back buffer
    std::uint32_t pictureWidth = 0;
    std::uint32_t pictureHeight = 0;
    D3DVIEWPORT9 targetViewport{};  // picture-sized targets
    D3DVIEWPORT9 pictureViewport{}; // the picture rectangle of the back buffer
    D3DVIEWPORT9 fullViewport{};    // the whole back buffer
    float aspect = 0.0f;            // 16/9 in single precision
    std::wstring lastError;         // the step that failed last; never shown
    bool ready = false;             // init completed; enables Escape
    bool quitRequestedFlag = false;
    bool fullscreen = false;
    bool music = false;
    bool vsync = false;
    MusicPlayer* musicPlayer = nullptr; // only when music is on
    IDirect3D9* direct3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    IDirect3DSurface9* backBuffer = nullptr;       // render target 0 of the device
    IDirect3DSurface9* backDepthStencil = nullptr; // the automatic depth-stencil surface
    D3DDISPLAYMODE presentMode{};                  // desktop mode at device creation; back-buffer format
    FrameContext frameContext;
    IDirect3DSurface9* targetSurfaces[4] = {}; // scene, glow, normal, depth: frameContext points here
    IDirect3DTexture9* targetTextures[4] = {};
    RenderTarget sceneTarget;  // picture size, the parts' colour output
    RenderTarget glowTarget;   // picture size, source of the radial glow
    RenderTarget normalTarget; // picture size, "texNormal"
    RenderTarget depthTarget;  // picture size, R32F, "texDepth"
    IDirect3DSurface9* pictureDepthStencil = nullptr;
    RenderTarget halfTargets[2];                    // half size: the scene blur chain
    IDirect3DTexture9* noiseTexture = nullptr;      // 1024² grey noise, "texNoise"
    IDirect3DTexture9* randomTexture = nullptr;     // 128² colour noise, "texRandom"
    IDirect3DVolumeTexture9* noiseVolume = nullptr; // 128³ luminance noise; sampled by no later step
    D3DPRESENT_PARAMETERS presentParameters{};
    ID3DXFont* font = nullptr;    // the show draws no text with it
    std::uint32_t frameCount = 0; // frames rendered so far
    DemoTimer* timer = nullptr;
    MusicTime musicTime;  // the show's time from the music, and from the timer once the music has ended
    float endBeat = 0.0f; // the show ends when the clock reaches it
    float bpm = 0.0f;
    float startBeat = 0.0f; // where the show clock starts
    IDirect3DVertexDeclaration9* loadingDeclaration = nullptr;
    IDirect3DVertexBuffer9* loadingVertices = nullptr;
    IDirect3DIndexBuffer9* loadingIndices = nullptr;
    ID3DXEffect* loadingEffect = nullptr; // null: loading steps draw nothing
    float scriptBaseBeat = 0.0f;          // the beat the schedule and the post script count from
    D3DFORMAT targetFormat = D3DFMT_A8R8G8B8;
    std::uint32_t loadingSegments = 0; // segments of the whole ring
    std::int32_t broadcastValue = 0;   // given to every part once, at the start of the show
    std::uint32_t startBeatWhole = 0;  // the start beat is this plus 4
    RenderTarget radialTargets[2];     // half size, made through D3DX: the glow chain
    VAREVOZAZ::EFFECT::Timeline* timeline = nullptr;
    VAREVOZAZ::BlurUtils* bloom = nullptr;
    std::int32_t postEffect = -1;   // "BrightPass_fx": the composite
    std::int32_t blurEffect = -1;   // "g_shader3_blur4.fx": the scene blur
    std::int32_t radialEffect = -1; // "g_shader_radblur_alphapass.fx": the glow chain
    SplineTrack farDepthTrack;
    SplineTrack resoTrack;
    SplineTrack noiseAmplTrack;
    SplineTrack amplitudeTrack;
    SplineTrack bloomLimitTrack;
};

// The loading ring's brightness and triangle count after a number of steps.
float loadingRingValue(std::uint32_t stepCount, std::uint32_t segments);
std::uint32_t loadingRingPrimitives(std::uint32_t stepCount, std::uint32_t segments);
