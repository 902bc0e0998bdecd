#pragma once
// The shared shadow map's top level, which every part that renders or receives shadows takes in init.

#include <d3d9.h>

namespace VAREVOZAZ::EFFECT {

// Takes the top-level surface of Util's shadow map with one reference the caller releases. False
// when there is no shadow map or the surface cannot be taken: the part's init then returns E_FAIL.
bool takeShadowSurface(IDirect3DSurface9*& surface);

} // namespace VAREVOZAZ::EFFECT
