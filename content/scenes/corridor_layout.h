#pragma once
// The corridor shared by its two documents: where it lies, and the frame that turns shapes built with
// x across, y up and z along into the show's world, where z is up and the corridor runs along x.

#include "scenes/vec.h"

namespace scenes::corridor {

constexpr float centreY = 284.0f;   // the corridor's middle line across
constexpr float width = 100.0f;     // wall to wall
constexpr float height = 64.0f;     // floor to ceiling
constexpr float nearEnd = 60.0f;    // x of the end the show starts at
constexpr float farEnd = -340.0f;   // x of the far end
constexpr float ribSpacing = 40.0f; // frames stand at x = nearEnd − 20 − k × ribSpacing
constexpr int ribCount = 10;

// (across, up, along) of the shape builders to the world's (along, across, up).
inline Transform toWorld() {
    Transform t;
    t.basis[0] = {0, 1, 0};
    t.basis[1] = {0, 0, 1};
    t.basis[2] = {1, 0, 0};
    return t;
}

inline float ribX(int k) {
    return nearEnd - 20.0f - ribSpacing * static_cast<float>(k);
}

} // namespace scenes::corridor
