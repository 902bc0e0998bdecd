/*
 * Collects the display modes and multisample types that the setup choices index into.
 * enumerateDisplayModes must run before defaultDisplayModeIndex, which searches the sorted list
 * for the desktop mode stored here.
 */
#include "app/demo_app.h"
#include "display_mode_order.h"

#include <cwchar>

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
        return 1;
    }
    // The desktop's format limits the enumeration below, so modes in other formats do not enter
    // the list.
    direct3d->GetAdapterDisplayMode(defaultAdapter, &desktopMode);
    const UINT count = direct3d->GetAdapterModeCount(defaultAdapter, desktopMode.Format);
    for (UINT i = 0; i < count; ++i) {
        D3DDISPLAYMODE mode{};
        if (FAILED(direct3d->EnumAdapterModes(defaultAdapter, desktopMode.Format, i, &mode)))
            return 6;
        displayModes.push_back(mode);
    }
    sortDisplayModes(displayModes);
    // Unsupported types are skipped, so a list position is not the type: if 2 and 3 are missing,
    // type 4 sits at index 2. The stored type field keeps the real value.
    for (int type = 0; type <= highestMultisampleType; ++type) {
        DWORD qualityLevels = 0;
        if (SUCCEEDED(direct3d->CheckDeviceMultiSampleType(defaultAdapter, D3DDEVTYPE_HAL, desktopMode.Format,
                                                           TRUE, static_cast<D3DMULTISAMPLE_TYPE>(type),
                                                           &qualityLevels)))
            multisampleTypes.push_back({multisampleName(type), type, qualityLevels});
    }
    return 0;
}

std::size_t DemoApp::defaultDisplayModeIndex() const {
    return defaultModeIndex(displayModes, desktopMode);
}
