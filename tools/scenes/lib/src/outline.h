#pragma once

#include "scenes/vec.h"

#include <array>
#include <vector>

namespace scenes {

// Triangles covering a simple polygon (either winding, no holes) by ear clipping; indices into
// the outline, each triangle wound like the outline.
std::vector<std::array<int, 3>> triangulate(const std::vector<Vec2>& outline);

// Twice the signed area: positive for counter-clockwise outlines.
float signedArea2(const std::vector<Vec2>& outline);

} // namespace scenes
