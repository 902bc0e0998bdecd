#pragma once

#include "scenes/mesh.h"

#include <string>

namespace scenes_test {

// Every directed edge (between welded positions) is matched by the reverse edge as often: true
// for closed surfaces, also when several closed pieces touch.
bool isClosed(const scenes::Mesh& mesh);
// Volume enclosed, positive when the triangles face outward.
float signedVolume(const scenes::Mesh& mesh);
// A description of the first corner whose normal faces away from its triangle, or empty.
std::string normalsAgainstWinding(const scenes::Mesh& mesh);
// A description of the first vertex whose frame of set `set` is not orthonormal, or empty.
std::string frameNotOrthonormal(const scenes::Mesh& mesh, int set);
// A description of the first corner whose tangent (binormal) points against the direction in
// which u (v) grows across its triangle, or empty.
std::string frameAgainstTextureCoordinates(const scenes::Mesh& mesh, int set);

} // namespace scenes_test
