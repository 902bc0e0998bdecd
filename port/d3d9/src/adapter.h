#pragma once
// The Direct3D interface: the default adapter's display modes from SDL, the checks the program
// makes before creating a device, and device creation on a window of port/win32.

#include <d3d9.h>
#include <port_com.h>

#include <epoxy/gl.h>

#include <vector>

namespace d3d9port {

// What the adapter's GL offers, learnt once from a hidden probe window and context.
struct AdapterProbe {
    bool probed = false;
    bool gl45 = false;    // a 4.5 core context can be made
    GLint maxSamples = 0; // most samples of colour and depth multisample textures
    GLint maxTextureSize = 0;
    GLint max3dTextureSize = 0;
};

class Direct3D9 final : public ComObject<IDirect3D9> {
public:
    UINT GetAdapterCount() override { return 1; }
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override;
    UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override;
    HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT index, D3DDISPLAYMODE* mode) override;
    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                            D3DFORMAT backBufferFormat, BOOL windowed) override;
    HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat, BOOL windowed,
                                       D3DMULTISAMPLE_TYPE multiSample, DWORD* qualityLevels) override;
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviourFlags,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) override;
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override;

private:
    const AdapterProbe& probe();
    std::vector<D3DDISPLAYMODE> modes() const;

    AdapterProbe probe_;
};

} // namespace d3d9port
