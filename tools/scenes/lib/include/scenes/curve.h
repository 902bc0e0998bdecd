#pragma once

#include "scenes/vec.h"

#include <vector>

namespace scenes {

// A sample along a curve with its moving frame: tangent along the curve, normal and binormal
// across it (rotation-minimising, so swept shapes do not twist).
struct CurveFrame {
    Vec3 position;
    Vec3 tangent;
    Vec3 normal;
    Vec3 binormal;
    float distance = 0; // arc length from the first sample
};

struct Curve {
    std::vector<CurveFrame> frames;
    bool closed = false; // the last frame coincides with the first
};

// A circular arc of `radius` in the XZ plane around the origin, angles in degrees from +X towards
// +Z; a full turn gives a closed curve.
Curve arc(float radius, float fromDegrees, float toDegrees, int segments);
// A smooth curve through the points (Catmull-Rom), `samples` per span between two points.
Curve path(const std::vector<Vec3>& points, int samples, bool closed = false);

// A cross-section to sweep: x along the frame's normal, y along its binormal. Counter-clockwise
// outlines face outward. smooth = true shares normals across corners (round profiles); false
// gives every edge its own flat normal.
struct Profile {
    std::vector<Vec2> points;
    bool closed = true;
    bool smooth = false;
};

Profile circleProfile(float radius, int sides);
Profile rectangleProfile(float width, float height);

} // namespace scenes
