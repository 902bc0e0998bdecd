/*
 * Sweeps a flat profile along the frames of a curve. The profile is first cut into strips, each
 * with its own normals and texture positions; every strip then becomes one patch over all frames,
 * and the ends can be closed with triangulated caps. The public functions choose the profile and
 * decide on caps, and corridor() turns the result inside out.
 */
#include "outline.h"

#include "scenes/shapes.h"

#include <cmath>

namespace scenes::shapes {

namespace {

Vec3 placeAt(const CurveFrame& f, Vec2 p) {
    return f.position + f.normal * p.x + f.binormal * p.y;
}

// Unit normal on the right of d, or on the left for orientation -1. A zero-length d gives a zero
// vector, which adds nothing to a sum of normals.
Vec2 perpendicular(Vec2 d, float orientation) {
    float l = std::sqrt(d.x * d.x + d.y * d.y);
    return l > 0 ? Vec2{d.y / l, -d.x / l} * orientation : Vec2{};
}

// A run of profile points swept as one surface: shared normals inside the run.
struct Strip {
    std::vector<Vec2> points;
    std::vector<Vec2> normals;
    std::vector<float> across; // texture u of each point: profile length so far / perimeter
};

// The profile must have points, because n - 1 would wrap around for an empty one.
std::vector<Strip> strips(const Profile& profile) {
    const std::vector<Vec2>& p = profile.points;
    std::size_t n = p.size();
    // A closed profile has an edge back to its start: 4 points make 4 edges, or 3 when open.
    std::size_t edges = profile.closed ? n : n - 1;
    float orientation = !profile.closed || signedArea2(p) >= 0 ? 1.0f : -1.0f;
    float perimeter = 0;
    for (std::size_t i = 0; i < edges; ++i) {
        Vec2 d = p[(i + 1) % n] - p[i];
        perimeter += std::sqrt(d.x * d.x + d.y * d.y);
    }
    std::vector<Strip> out;
    float around = 0;
    if (profile.smooth) {
        Strip s;
        // A closed run visits its first point again at i == edges. The repeated point carries
        // texture position 1 instead of 0, so the texture does not run backwards across the last
        // edge.
        for (std::size_t i = 0; i <= edges; ++i) {
            std::size_t k = i % n;
            Vec2 before = (profile.closed || k > 0) ? p[k] - p[(k + n - 1) % n] : Vec2{};
            Vec2 after = (profile.closed || k + 1 < n) ? p[(k + 1) % n] - p[k] : Vec2{};
            // The sum of the two unit edge normals points halfway between them: (0, -1) and (1, 0)
            // lead to about (0.71, -0.71). At the end of an open profile only one edge
            // contributes.
            Vec2 normal = perpendicular(before, orientation) + perpendicular(after, orientation);
            s.points.push_back(p[k]);
            float l = std::sqrt(normal.x * normal.x + normal.y * normal.y);
            s.normals.push_back(normal * (1 / l));
            if (i > 0) {
                // Here i - 1 needs no wrapping, while k does: with 4 points, step 4 measures from
                // p[3] to p[0].
                Vec2 d = p[k] - p[i - 1];
                around += std::sqrt(d.x * d.x + d.y * d.y);
            }
            s.across.push_back(i == edges ? 1.0f : around / perimeter);
        }
        out.push_back(s);
        return out;
    }
    for (std::size_t i = 0; i < edges; ++i) {
        Vec2 a = p[i], b = p[(i + 1) % n];
        Vec2 normal = perpendicular(b - a, orientation);
        Vec2 d = b - a;
        float next = around + std::sqrt(d.x * d.x + d.y * d.y);
        // Both ends of an edge use the same normal and corners are repeated in the next strip, so
        // edges stay sharp. The first two sides of a square get texture ranges 0 to 0.25 and 0.25
        // to 0.5.
        out.push_back(Strip{{a, b}, {normal, normal}, {around / perimeter, next / perimeter}});
        around = next;
    }
    return out;
}

float perimeterOf(const Strip& s) {
    float total = 0;
    for (std::size_t i = 1; i < s.points.size(); ++i) {
        Vec2 d = s.points[i] - s.points[i - 1];
        total += std::sqrt(d.x * d.x + d.y * d.y);
    }
    return total;
}

// Adds separate vertices for the end face, because its normal is the tangent and not that of the
// walls. Side is -1 at the start of the curve, so that the face looks away from the sweep. The
// texture is centred on the profile's origin.
void cap(MeshBuilder& b, const Profile& profile, const CurveFrame& f, float side) {
    std::vector<std::uint32_t> ids;
    for (Vec2 p : profile.points) {
        ids.push_back(b.vertex({placeAt(f, p), f.tangent * side, {0.5f + p.x, 0.5f + p.y}}));
    }
    for (const auto& t : triangulate(profile.points)) {
        b.triangle(ids[static_cast<std::size_t>(t[0])], ids[static_cast<std::size_t>(t[1])],
                   ids[static_cast<std::size_t>(t[2])]);
    }
}

Mesh sweepWithCaps(const Profile& profile, const Curve& curve, bool caps) {
    MeshBuilder b;
    std::vector<Strip> all = strips(profile);
    float perimeter = 0;
    for (const Strip& s : all) {
        perimeter += perimeterOf(s);
    }
    std::vector<float> along;
    for (std::size_t i = 0; i < curve.frames.size(); ++i) {
        // The last sample is set directly, which also avoids 0 / 0 for a curve with one frame.
        along.push_back(i + 1 == curve.frames.size()
                            ? 1.0f
                            : static_cast<float>(i) / static_cast<float>(curve.frames.size() - 1));
    }
    for (const Strip& s : all) {
        std::vector<float> across = steps(static_cast<int>(s.points.size()) - 1);
        // Finds the position of a sample again by exact comparison. This works because patch()
        // passes on the very floats from across and along; a value from elsewhere would run past
        // the end. With 5 points, u = 0.5 is point 2.
        auto index = [](const std::vector<float>& samples, float t) {
            std::size_t k = 0;
            while (samples[k] != t) {
                ++k;
            }
            return k;
        };
        b.patch(across, along, [&](float u, float v) {
            std::size_t i = index(across, u);
            const CurveFrame& f = curve.frames[index(along, v)];
            Vec3 n = f.normal * s.normals[i].x + f.binormal * s.normals[i].y;
            // Dividing the distance by the perimeter gives v the same scale as u, so the texture
            // keeps its proportions along the curve.
            return SurfacePoint{placeAt(f, s.points[i]), n, {s.across[i], f.distance / perimeter}};
        });
    }
    // Only a closed profile encloses an area to fill, and only an open curve has ends.
    if (caps && profile.closed && !curve.closed) {
        cap(b, profile, curve.frames.front(), -1);
        cap(b, profile, curve.frames.back(), 1);
    }
    return b.build();
}

} // namespace

Mesh sweep(const Profile& profile, const Curve& curve) {
    return sweepWithCaps(profile, curve, true);
}

Mesh rail(const Curve& curve, float radius, int sides) {
    return sweep(circleProfile(radius, sides), curve);
}

Mesh ribbon(const Curve& curve, float width, float thickness) {
    return sweep(rectangleProfile(thickness, width), curve);
}

Mesh corridor(const Curve& curve, float width, float height) {
    // x runs along the curve's normal (up for curves in the XZ plane): floor at 0, ceiling at
    // height; the swept box is turned inside out so the walls face the inside.
    float w = width / 2;
    // The corners run counter-clockwise, so the sweep first yields outward normals; width 2 and
    // height 3 give (0, -1), (3, -1), (3, 1), (0, 1).
    Profile walls{{{0, -w}, {height, -w}, {height, w}, {0, w}}, true, false};
    // Without caps both ends of the corridor stay open.
    return flipped(sweepWithCaps(walls, curve, false));
}

} // namespace scenes::shapes
