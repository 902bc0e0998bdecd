/*
 * Fills the two lists that the setup choices index into: the display modes in the desktop's format
 * and the multisample types the adapter accepts. enumerateDisplayModes creates direct3d and
 * records desktopMode, so it must succeed before defaultDisplayModeIndex is asked.
 */
#include "app/demo_app.h"
#include "display_mode_order.h"
#include "result_check.h"

#include <cwchar>

using VAREVOZAZ::failed;

namespace {

constexpr UINT defaultAdapter = 0;
constexpr int highestMultisampleType = 16;

std::wstring multisampleName(int type) {
    if (type == 0)
        return L"None";
    if (type == 1)
        return L"Non maskable";
    wchar_t text[80] = {};
    std::swprintf(text, 80, L"%d samples", type);
    return text;
}

} // namespace

int DemoApp::enumerateDisplayModes() {
    direct3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (direct3d == nullptr) {
        lastError = L"Direct3DCreate9";
        return deviceFailed;
    }
    direct3d->GetAdapterDisplayMode(defaultAdapter, &desktopMode);
    const UINT count = direct3d->GetAdapterModeCount(defaultAdapter, desktopMode.Format);
    for (UINT i = 0; i < count; ++i) {
        D3DDISPLAYMODE mode{};
        if (failed(direct3d->EnumAdapterModes(defaultAdapter, desktopMode.Format, i, &mode)))
            return resourceFailed;
        displayModes.push_back(mode);
    }
    sortDisplayModes(displayModes);
    // Refused types are left out, so a position in the list is not the type: if only 0, 2 and 4
    // are accepted, position 1 is "2 samples".
    for (int type = 0; type <= highestMultisampleType; ++type) {
        DWORD qualityLevels = 0;
        if (!failed(direct3d->CheckDeviceMultiSampleType(defaultAdapter, D3DDEVTYPE_HAL, desktopMode.Format,
                                                         TRUE, static_cast<D3DMULTISAMPLE_TYPE>(type),
                                                         &qualityLevels)))
            multisampleTypes.push_back({multisampleName(type), type, qualityLevels});
    }
    return started;
}

// The result is a position in the sorted list, so it holds only while displayModes keeps that
// order.
std::size_t DemoApp::defaultDisplayModeIndex() const {
    return defaultModeIndex(displayModes, desktopMode);
}
