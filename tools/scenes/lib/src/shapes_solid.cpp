#include "scenes/shapes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace scenes::shapes {

namespace {

// A point on the unit circle at turn fraction u; u = 1 gives exactly the point of u = 0, so that
// closed surfaces meet at their seams.
Vec2 circle(float u) {
    if (u == 1.0f) {
        u = 0;
    }
    return {std::cos(2 * pi * u), std::sin(2 * pi * u)};
}

// a..b by t, exactly b at t = 1.
float mix(float a, float b, float t) {
    return t == 1.0f ? b : a + (b - a) * t;
}

Vec3 fromAxes(const std::array<float, 3>& c) {
    return {c[0], c[1], c[2]};
}

// The six faces of a box: the axis each faces along, its sign, and the two axes across it.
struct Face {
    int axis, u, v;
    float sign;
};
constexpr Face boxFaces[6] = {{0, 2, 1, 1},  {0, 2, 1, -1}, {1, 0, 2, 1},
                              {1, 0, 2, -1}, {2, 0, 1, 1},  {2, 0, 1, -1}};

// The point at (u, v) of a box face, with the face's normal and texture coordinate.
SurfacePoint facePoint(const Face& f, const std::array<float, 3>& half, float u, float v) {
    std::array<float, 3> c{};
    c[f.axis] = f.sign * half[f.axis];
    c[f.u] = -half[f.u] + 2 * half[f.u] * u;
    c[f.v] = -half[f.v] + 2 * half[f.v] * v;
    std::array<float, 3> n{};
    n[f.axis] = f.sign;
    return SurfacePoint{fromAxes(c), fromAxes(n), {f.sign > 0 ? u : 1 - u, 1 - v}};
}

// Samples across one axis of a chamfered box: the rounded zones at both ends, spaced by equal
// angle, and the flat middle; as fractions of the full extent.
std::vector<float> chamferSamples(float half, float radius, int roundSegments) {
    std::vector<float> s;
    float flat = half - radius;
    for (int k = roundSegments; k >= 1; --k) {
        float a = radians(45.0f) * static_cast<float>(k) / static_cast<float>(roundSegments);
        s.push_back(k == roundSegments ? -half : -flat - radius * std::tan(a));
    }
    s.push_back(-flat);
    s.push_back(flat);
    for (int k = 1; k <= roundSegments; ++k) {
        float a = radians(45.0f) * static_cast<float>(k) / static_cast<float>(roundSegments);
        s.push_back(k == roundSegments ? half : flat + radius * std::tan(a));
    }
    std::vector<float> t;
    for (float x : s) {
        t.push_back(x == -half ? 0.0f : x == half ? 1.0f : (x + half) / (2 * half));
    }
    return t;
}

} // namespace

Mesh box(Vec3 size, int segmentsX, int segmentsY, int segmentsZ) {
    const std::array<float, 3> half = {size.x / 2, size.y / 2, size.z / 2};
    const std::array<int, 3> segments = {segmentsX, segmentsY, segmentsZ};
    MeshBuilder b;
    for (const Face& f : boxFaces) {
        b.patch(segments[f.u], segments[f.v], [&](float u, float v) { return facePoint(f, half, u, v); });
    }
    return b.build();
}

Mesh chamferedBox(Vec3 size, float radius, int roundSegments) {
    const std::array<float, 3> half = {size.x / 2, size.y / 2, size.z / 2};
    radius = std::min({radius, half[0], half[1], half[2]});
    std::array<std::vector<float>, 3> samples;
    for (int a = 0; a < 3; ++a) {
        samples[a] = chamferSamples(half[a], radius, roundSegments);
    }
    MeshBuilder b;
    for (const Face& f : boxFaces) {
        b.patch(samples[f.u], samples[f.v], [&](float u, float v) {
            // Project the box surface onto the rounded shape: nearest point of the inner box plus
            // radius along the direction to the surface point.
            SurfacePoint onBox = facePoint(f, half, u, v);
            Vec3 p = onBox.position;
            Vec3 inner = {std::clamp(p.x, radius - half[0], half[0] - radius),
                          std::clamp(p.y, radius - half[1], half[1] - radius),
                          std::clamp(p.z, radius - half[2], half[2] - radius)};
            Vec3 n = normalize(p - inner);
            return SurfacePoint{inner + n * radius, n, onBox.uv};
        });
    }
    return b.build();
}

Mesh plane(float width, float depth, int segmentsX, int segmentsZ) {
    MeshBuilder b;
    b.patch(segmentsX, segmentsZ, [&](float u, float v) {
        return SurfacePoint{{-width / 2 + width * u, 0, depth / 2 - depth * v}, {0, 1, 0}, {u, 1 - v}};
    });
    return b.build();
}

Mesh cylinder(float radius, float height, int segments, int heightSegments) {
    MeshBuilder b;
    b.patch(segments, heightSegments, [&](float u, float v) {
        Vec2 c = circle(u);
        return SurfacePoint{
            {radius * c.x, -height / 2 + height * v, radius * c.y}, {c.x, 0, c.y}, {u, 1 - v}};
    });
    for (float side : {-1.0f, 1.0f}) {
        b.patch(segments, 1, [&](float u, float v) {
            Vec2 c = circle(u);
            float r = v == 1.0f ? radius : radius * v;
            return SurfacePoint{{r * c.x, side * height / 2, r * c.y},
                                {0, side, 0},
                                {0.5f + 0.5f * v * c.x, 0.5f + 0.5f * v * c.y}};
        });
    }
    return b.build();
}

Mesh tube(float outerRadius, float innerRadius, float height, int segments) {
    MeshBuilder b;
    for (float side : {-1.0f, 1.0f}) {
        float radius = side > 0 ? outerRadius : innerRadius;
        b.patch(segments, 1, [&](float u, float v) {
            Vec2 c = circle(u);
            return SurfacePoint{{radius * c.x, -height / 2 + height * v, radius * c.y},
                                {side * c.x, 0, side * c.y},
                                {u, 1 - v}};
        });
        b.patch(segments, 1, [&](float u, float v) {
            Vec2 c = circle(u);
            float r = mix(innerRadius, outerRadius, v);
            return SurfacePoint{{r * c.x, side * height / 2, r * c.y}, {0, side, 0}, {u, v}};
        });
    }
    return b.build();
}

Mesh sphere(float radius, int segments, int rings) {
    MeshBuilder b;
    b.patch(segments, rings, [&](float u, float v) {
        Vec2 c = circle(u);
        // Exact poles, so that the triangles there collapse and are dropped.
        float s = (v == 0 || v == 1.0f) ? 0.0f : std::sin(pi * v);
        float y = v == 0 ? 1.0f : v == 1.0f ? -1.0f : std::cos(pi * v);
        Vec3 n = {s * c.x, y, s * c.y};
        return SurfacePoint{n * radius, n, {u, v}};
    });
    return b.build();
}

Mesh torus(float majorRadius, float minorRadius, int segments, int sides) {
    MeshBuilder b;
    b.patch(segments, sides, [&](float u, float v) {
        Vec2 around = circle(u);
        Vec2 across = circle(v);
        Vec3 n = {across.x * around.x, across.y, across.x * around.y};
        float r = majorRadius + minorRadius * across.x;
        return SurfacePoint{{r * around.x, minorRadius * across.y, r * around.y}, n, {u * 4, v}};
    });
    return b.build();
}

Mesh room(Vec3 size, int segmentsX, int segmentsY, int segmentsZ) {
    return flipped(box(size, segmentsX, segmentsY, segmentsZ));
}

} // namespace scenes::shapes
