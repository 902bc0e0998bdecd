#pragma once
// The six faces of an environment cube in Direct3D's face order (+x, −x, +y, −y, +z, −z): where each
// face's camera looks and which way is up, for a right-handed look-at from the cube's centre.

#include <d3d9.h>

namespace VAREVOZAZ::EFFECT {

struct CubeFace {
    D3DCUBEMAP_FACES face;
    float at[3];
    float up[3];
};

inline constexpr CubeFace cubeFaces[6] = {
    {D3DCUBEMAP_FACE_POSITIVE_X, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
    {D3DCUBEMAP_FACE_NEGATIVE_X, {-1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
    {D3DCUBEMAP_FACE_POSITIVE_Y, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
    {D3DCUBEMAP_FACE_NEGATIVE_Y, {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},
    {D3DCUBEMAP_FACE_POSITIVE_Z, {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f}},
    {D3DCUBEMAP_FACE_NEGATIVE_Z, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}},
};

} // namespace VAREVOZAZ::EFFECT
