#pragma once

#include "scenes/curve.h"
#include "scenes/mesh.h"

#include <cstdint>
#include <string_view>
#include <vector>

// Mesh builders. Every shape is centred on the origin with +Y up unless it says otherwise; closed
// shapes are watertight with outward normals, and every vertex carries a tangent frame of its
// texture coordinates (set 0; addSecondUvSet adds set 1).
namespace scenes::shapes {

// size: full extents; segments: subdivisions along x, y, z.
Mesh box(Vec3 size, int segmentsX = 1, int segmentsY = 1, int segmentsZ = 1);
// A box whose edges and corners are rounded with `radius` in `roundSegments` steps.
Mesh chamferedBox(Vec3 size, float radius, int roundSegments = 3);
// A flat rectangle in the XZ plane facing +Y.
Mesh plane(float width, float depth, int segmentsX = 1, int segmentsZ = 1);
// Around the Y axis, from -height/2 to height/2, with flat caps.
Mesh cylinder(float radius, float height, int segments = 24, int heightSegments = 1);
// A thick-walled pipe: outer and inner walls and flat rings at both ends.
Mesh tube(float outerRadius, float innerRadius, float height, int segments = 24);
Mesh sphere(float radius, int segments = 24, int rings = 12);
// Ring around the Y axis: majorRadius to the centre of the tube, minorRadius of the tube.
Mesh torus(float majorRadius, float minorRadius, int segments = 32, int sides = 12);
// The inside of a box: closed, normals facing inward, for standing in.
Mesh room(Vec3 size, int segmentsX = 1, int segmentsY = 1, int segmentsZ = 1);

// A closed 2D outline (counter-clockwise, no self-intersection) extruded along Z from -depth/2 to
// depth/2, with flat caps and hard side edges.
Mesh extrude(const std::vector<Vec2>& outline, float depth);
// Text in the built-in stroke font, in the XY plane reading along +X, baseline at y = 0; each
// stroke is an extruded bar. Letters, digits, space and - . : ! ? are known; others are skipped.
Mesh text(std::string_view characters, float height, float depth, float strokeWidth);

// Surfaces swept along a curve (curve.h): the profile lies in the curve's normal-binormal plane.
// Closed profiles on open curves get flat caps, so they are closed shapes.
Mesh sweep(const Profile& profile, const Curve& curve);
// A round bar of `radius` along the curve.
Mesh rail(const Curve& curve, float radius, int sides = 8);
// A flat band `width` wide and `thickness` thick, lying along the curve's binormal.
Mesh ribbon(const Curve& curve, float width, float thickness);
// Floor, walls and ceiling around the curve, facing inward; open at both ends.
Mesh corridor(const Curve& curve, float width, float height);

// `count` irregular tetrahedra around the origin within `spread`, each about `size` across,
// faceted (flat normals); the same seed gives the same shapes.
Mesh tetrahedra(std::uint64_t seed, int count, float size, float spread);

// Copies of one mesh, one per transform, as a single mesh.
Mesh instances(const Mesh& mesh, const std::vector<Transform>& placements);
// columns x rows copies on the XZ plane, `spacing` apart, centred on the origin.
Mesh grid(const Mesh& mesh, int columns, int rows, float spacing);

} // namespace scenes::shapes
