/*
 * Fetches level 0 of the shared shadow texture, testing for a null texture before calling through
 * it.
 */
#include "shadow_surface.h"

#include "platform/result_check.h"
#include "platform/util.h"

namespace VAREVOZAZ::EFFECT {

bool takeShadowSurface(IDirect3DSurface9*& surface) {
    IDirect3DTexture9* shadowMap = Util::instance()->shadowTarget1024();
    return shadowMap != nullptr && !failed(shadowMap->GetSurfaceLevel(0, &surface));
}

} // namespace VAREVOZAZ::EFFECT
