#pragma once
// The one application object: owns the device and everything the show needs at run time, performs
// the start-up sequence and renders the frames.

#include "setup_choices.h"

#include <d3d9.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct MultisampleEntry {
    std::wstring name;           // "None", "Non maskable", "2 samples", …
    std::int32_t type;           // D3DMULTISAMPLE_TYPE, 0 … 16
    std::uint32_t qualityLevels; // as the adapter reports them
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

    const std::wstring& lastErrorText() const { return lastError; }
    IDirect3DDevice9* direct3dDevice() const { return device; }

private:
    int createDevice(SetupChoices& choices);
    int setUpDisplayState();

    std::vector<D3DDISPLAYMODE> displayModes; // desktop-format modes, in the dialog's order
    D3DDISPLAYMODE desktopMode{};             // read during enumeration
    std::vector<MultisampleEntry> multisampleTypes;
    RECT pictureRect{}; // where the 16:9 picture lies in the back buffer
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
    IDirect3D9* direct3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    IDirect3DSurface9* backBuffer = nullptr;       // render target 0 of the device
    IDirect3DSurface9* backDepthStencil = nullptr; // the automatic depth-stencil surface
    D3DDISPLAYMODE presentMode{};                  // desktop mode at device creation; back-buffer format
    D3DPRESENT_PARAMETERS presentParameters{};
    std::uint32_t frameCount = 0;
    float startBeat = 0.0f;
};

// The device the scene geometry code reads; published during start-up.
extern IDirect3DDevice9* demoDevice;
