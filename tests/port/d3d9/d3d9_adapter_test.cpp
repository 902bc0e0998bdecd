// The adapter: creation, display modes, checks and device creation failures.

#include "offscreen_device.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Gives each test its own IDirect3D9. The offscreen video choice comes before the interface is
// created, and a failed creation ends the test before its body runs.
class Adapter : public testing::Test {
protected:
    void SetUp() override {
        d3d9test::useOffscreenVideo();
        direct3d = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(direct3d, nullptr);
    }
    void TearDown() override { portRelease(direct3d); }

    IDirect3D9* direct3d = nullptr;
};

TEST(Direct3DCreate9, RefusesAnotherSdkVersion) {
    // This test does without the fixture, as a wrong version number must be refused before there
    // is any interface to work with.
    EXPECT_EQ(Direct3DCreate9(31), nullptr);
}

TEST_F(Adapter, ListsTheDesktopModeInTheDesktopFormat) {
    D3DDISPLAYMODE desktop{};
    ASSERT_EQ(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop), D3D_OK);
    EXPECT_EQ(desktop.Format, D3DFMT_X8R8G8B8);
    EXPECT_GT(desktop.Width, 0u);
    EXPECT_GT(desktop.RefreshRate, 0u);
    const UINT count = direct3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8);
    ASSERT_GT(count, 0u);
    // The desktop mode has to appear in the list with the same refresh rate as well. An entry of
    // equal size but another rate does not count.
    bool found = false;
    for (UINT i = 0; i < count; ++i) {
        D3DDISPLAYMODE mode{};
        ASSERT_EQ(direct3d->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, i, &mode), D3D_OK);
        EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
        found = found || (mode.Width == desktop.Width && mode.Height == desktop.Height &&
                          mode.RefreshRate == desktop.RefreshRate);
    }
    EXPECT_TRUE(found);
    D3DDISPLAYMODE mode{};
    // Valid indices run from 0 to count - 1, so count itself is the first one refused.
    EXPECT_EQ(direct3d->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, count, &mode),
              D3DERR_INVALIDCALL);
    // The count has no room for an error code: a format that is no display format and an adapter
    // that does not exist both give 0.
    EXPECT_EQ(direct3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_A8R8G8B8), 0u);
    EXPECT_EQ(direct3d->GetAdapterModeCount(1, D3DFMT_X8R8G8B8), 0u);
}

TEST_F(Adapter, AcceptsNoMultisamplingAlwaysAndRefusesNonMaskable) {
    DWORD levels = 0;
    EXPECT_EQ(direct3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE,
                                                   D3DMULTISAMPLE_NONE, &levels),
              D3D_OK);
    // One quality level means that 0 is the only valid quality. The value also makes the next
    // check meaningful, because the refusal has to overwrite this 1 with 0.
    EXPECT_EQ(levels, 1u);
    EXPECT_EQ(direct3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE,
                                                   D3DMULTISAMPLE_NONMASKABLE, &levels),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(levels, 0u);
    // The enumeration ends at 16 samples, so 17 is no multisample type at all. That is an invalid
    // call, while a real type that is not offered is reported as not available.
    EXPECT_EQ(direct3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE,
                                                   D3DMULTISAMPLE_TYPE(17), &levels),
              D3DERR_INVALIDCALL);
}

TEST_F(Adapter, ChecksTheDeviceTypeAndFormats) {
    EXPECT_EQ(direct3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, FALSE), D3D_OK);
    // Real but unsupported device types and formats give D3DERR_NOTAVAILABLE. An adapter number
    // out of range is a caller's mistake and gives D3DERR_INVALIDCALL.
    EXPECT_EQ(direct3d->CheckDeviceType(0, D3DDEVTYPE_REF, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(direct3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, TRUE),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(direct3d->CheckDeviceType(1, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE),
              D3DERR_INVALIDCALL);
}

// Builds the parameters that the tests below start from and then change one by one. With a null
// window the caller has to pass a focus window to CreateDevice instead.
D3DPRESENT_PARAMETERS windowedParameters(HWND window) {
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 32;
    p.BackBufferHeight = 32;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.BackBufferCount = 2;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.hDeviceWindow = window;
    p.Windowed = TRUE;
    p.EnableAutoDepthStencil = TRUE;
    p.AutoDepthStencilFormat = D3DFMT_D24S8;
    return p;
}

TEST_F(Adapter, RefusesBadDeviceParametersWithoutCrashing) {
    HWND window = d3d9test::createWindow(32, 32);
    ASSERT_NE(window, nullptr);
    // Each case makes one change to otherwise good parameters, so the refusal can be put down to
    // that change. The lambdas capture nothing, which lets them convert to plain function
    // pointers.
    struct Case {
        const char* what;
        void (*change)(D3DPRESENT_PARAMETERS&);
        HRESULT expected;
    };
    const Case cases[] = {
        {"no window", [](D3DPRESENT_PARAMETERS& p) { p.hDeviceWindow = nullptr; }, D3DERR_INVALIDCALL},
        {"a handle that is no window",
         [](D3DPRESENT_PARAMETERS& p) { p.hDeviceWindow = reinterpret_cast<HWND>(std::uintptr_t(0x1234)); },
         D3DERR_INVALIDCALL},
        {"16-bit back buffer", [](D3DPRESENT_PARAMETERS& p) { p.BackBufferFormat = D3DFMT_R5G6B5; },
         D3DERR_INVALIDCALL},
        {"colour format as depth",
         [](D3DPRESENT_PARAMETERS& p) { p.AutoDepthStencilFormat = D3DFMT_A8R8G8B8; }, D3DERR_INVALIDCALL},
        {"four back buffers", [](D3DPRESENT_PARAMETERS& p) { p.BackBufferCount = 4; }, D3DERR_INVALIDCALL},
        {"non-maskable multisampling",
         [](D3DPRESENT_PARAMETERS& p) { p.MultiSampleType = D3DMULTISAMPLE_NONMASKABLE; },
         D3DERR_INVALIDCALL},
    };
    for (const Case& c : cases) {
        // Fresh parameters for each case keep an earlier change from causing a later refusal.
        D3DPRESENT_PARAMETERS p = windowedParameters(window);
        c.change(p);
        // A non-null dummy shows that a failed CreateDevice clears the output pointer. It is
        // compared but never dereferenced.
        IDirect3DDevice9* device = reinterpret_cast<IDirect3DDevice9*>(std::uintptr_t(1));
        // The focus window is null here on purpose. With one given, a missing device window would
        // be accepted, as the focus window test below shows.
        EXPECT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &p, &device), c.expected) << c.what;
        EXPECT_EQ(device, nullptr) << c.what;
    }
    D3DPRESENT_PARAMETERS p = windowedParameters(window);
    IDirect3DDevice9* device = nullptr;
    // The parameters are good again and a focus window is passed, so the device type alone
    // explains this refusal, and the null parameters alone the next one.
    EXPECT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_REF, window, 0, &p, &device), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, window, 0, nullptr, &device), D3DERR_INVALIDCALL);
    DestroyWindow(window);
}

TEST_F(Adapter, CreatesAFullScreenDeviceInADisplayMode) {
    HWND window = d3d9test::createWindow(32, 32);
    ASSERT_NE(window, nullptr);
    D3DDISPLAYMODE mode{};
    // Taking size and refresh rate together from one enumerated mode gives a combination that the
    // adapter itself lists.
    ASSERT_EQ(direct3d->EnumAdapterModes(0, D3DFMT_X8R8G8B8, 0, &mode), D3D_OK);
    D3DPRESENT_PARAMETERS p = windowedParameters(window);
    p.Windowed = FALSE;
    p.BackBufferWidth = mode.Width;
    p.BackBufferHeight = mode.Height;
    p.FullScreen_RefreshRateInHz = mode.RefreshRate;
    p.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(
        direct3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
        D3D_OK);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // A count of 0 shows that nothing else holds the device. It goes before the window that it
    // presents to.
    EXPECT_EQ(device->Release(), 0u);
    DestroyWindow(window);
}

TEST_F(Adapter, CreatesAMultisampledDeviceWhenGlOffersSamples) {
    DWORD levels = 0;
    // Whether four samples are available depends on the GL driver, so a machine without them skips
    // the test instead of failing it.
    if (FAILED(direct3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE,
                                                    D3DMULTISAMPLE_4_SAMPLES, &levels)))
        GTEST_SKIP() << "no 4-sample support";
    EXPECT_EQ(levels, 1u);
    HWND window = d3d9test::createWindow(32, 32);
    D3DPRESENT_PARAMETERS p = windowedParameters(window);
    p.MultiSampleType = D3DMULTISAMPLE_4_SAMPLES;
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, window, 0, &p, &device), D3D_OK);
    // In the readback red is the top byte and alpha the lowest, so 0, 128, 255 at full alpha is
    // expected as 0x0080FFFF.
    ASSERT_EQ(
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(0, 128, 255), 1.0f, 0),
        D3D_OK);
    IDirect3DSurface9* back = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    D3DSURFACE_DESC desc{};
    back->GetDesc(&desc);
    EXPECT_EQ(desc.MultiSampleType, D3DMULTISAMPLE_4_SAMPLES);
    const auto pixels = d3d9test::readRgba(back);
    EXPECT_EQ(d3d9test::pixel(pixels, 32, 16, 16), 0x0080FFFFu) << "read back through a resolve";
    IDirect3DSurface9* plain = nullptr;
    ASSERT_EQ(
        device->CreateRenderTarget(16, 16, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &plain, nullptr),
        D3D_OK);
    // The copy halves 32 x 32 to 16 x 16. As the source has one colour throughout, linear
    // filtering cannot change it and the result can be compared exactly.
    EXPECT_EQ(device->StretchRect(back, nullptr, plain, nullptr, D3DTEXF_LINEAR), D3D_OK)
        << "resolve and scale";
    EXPECT_EQ(d3d9test::pixel(d3d9test::readRgba(plain), 16, 8, 8), 0x0080FFFFu);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // Both surfaces are released before the device, so that the count of 0 below is not reached
    // with program references to its surfaces still open.
    plain->Release();
    back->Release();
    EXPECT_EQ(device->Release(), 0u);
    DestroyWindow(window);
}

TEST_F(Adapter, CreatesAWindowedDeviceOnTheFocusWindow) {
    HWND window = d3d9test::createWindow(48, 40);
    ASSERT_NE(window, nullptr);
    // Without a device window, the focus window passed to CreateDevice takes its place.
    D3DPRESENT_PARAMETERS p = windowedParameters(nullptr);
    p.BackBufferWidth = 0; // windowed: the window's client size
    p.BackBufferHeight = 0;
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(
        direct3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
        D3D_OK);
    // CreateDevice writes the size it settled on back into the caller's parameters. 48 and 40
    // differ from each other and from the usual 32, so swapped or default values would show.
    EXPECT_EQ(p.BackBufferWidth, 48u);
    EXPECT_EQ(p.BackBufferHeight, 40u);
    D3DVIEWPORT9 viewport{};
    ASSERT_EQ(device->GetViewport(&viewport), D3D_OK);
    EXPECT_EQ(viewport.Width, 48u);
    EXPECT_EQ(viewport.Height, 40u);
    EXPECT_EQ(viewport.MinZ, 0.0f);
    EXPECT_EQ(viewport.MaxZ, 1.0f);
    EXPECT_EQ(device->Release(), 0u);
    DestroyWindow(window);
}

} // namespace
