/*
 * Orders display modes by comparing tuples of references, where the first differing field decides,
 * and searches a list for the desktop's mode.
 */
#include "display_mode_order.h"

#include <algorithm>
#include <tuple>

void sortDisplayModes(std::vector<D3DDISPLAYMODE>& modes) {
    std::stable_sort(modes.begin(), modes.end(), [](const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
        return std::tie(a.RefreshRate, a.Width, a.Height) < std::tie(b.RefreshRate, b.Width, b.Height);
    });
}

std::size_t defaultModeIndex(const std::vector<D3DDISPLAYMODE>& modes, const D3DDISPLAYMODE& desktop) {
    for (std::size_t i = 0; i < modes.size(); ++i) {
        const D3DDISPLAYMODE& mode = modes[i];
        if (mode.Width == desktop.Width && mode.Height == desktop.Height && mode.Format == desktop.Format &&
            mode.RefreshRate == desktop.RefreshRate)
            return i;
    }
    // An empty list also gives 0, so callers must check for entries before indexing.
    return 0;
}
