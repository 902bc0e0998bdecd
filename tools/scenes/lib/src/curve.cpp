/*
 * Builds sampled curves, each a list of frames with position, tangent, normal, binormal and
 * running distance, and the flat outlines called profiles. arc() and path() only compute points
 * and tangents; both pass them to framed(), which adds the normals and closes the seam of a loop.
 * A closed curve must arrive there with its first point and tangent repeated at the end.
 */
#include "scenes/curve.h"

#include <cmath>

namespace scenes {

namespace {

Vec3 anyPerpendicular(Vec3 t) {
    // The helper axis must not be nearly parallel to t, or the cross product would shrink towards
    // zero. The double cross product keeps the part of the axis at right angles to t: for t = (1,
    // 0, 0) the result is (0, 1, 0).
    Vec3 up = std::abs(t.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    return normalize(cross(t, cross(up, t)));
}

// Frames by the double-reflection method (rotation-minimising); for a closed curve the twist
// left between the last and the first frame is spread evenly over the samples.
Curve framed(const std::vector<Vec3>& points, const std::vector<Vec3>& tangents, bool closed) {
    Curve curve;
    curve.closed = closed;
    CurveFrame f;
    f.position = points[0];
    f.tangent = normalize(tangents[0]);
    f.normal = anyPerpendicular(f.tangent);
    f.binormal = cross(f.tangent, f.normal);
    curve.frames.push_back(f);
    for (std::size_t i = 1; i < points.size(); ++i) {
        // This refers into the vector, so it must not be used after the push_back() at the end of
        // the loop, which may move the frames.
        const CurveFrame& p = curve.frames.back();
        CurveFrame n;
        n.position = points[i];
        n.tangent = normalize(tangents[i]);
        Vec3 v1 = n.position - p.position;
        float c1 = dot(v1, v1);
        // The first reflection mirrors the old frame across the plane midway between the two
        // points. Coinciding points give c1 = 0, and the frame is then kept as it is to avoid
        // dividing by zero.
        Vec3 rl = c1 > 0 ? p.normal - v1 * (2 / c1 * dot(v1, p.normal)) : p.normal;
        Vec3 tl = c1 > 0 ? p.tangent - v1 * (2 / c1 * dot(v1, p.tangent)) : p.tangent;
        Vec3 v2 = n.tangent - tl;
        float c2 = dot(v2, v2);
        // The second reflection takes the mirrored tangent onto the new one, and the normal goes
        // along with it.
        n.normal = normalize(c2 > 0 ? rl - v2 * (2 / c2 * dot(v2, rl)) : rl);
        n.binormal = cross(n.tangent, n.normal);
        // Sums the straight lengths between samples, so it comes slightly short of the true length
        // on a bend.
        n.distance = p.distance + length(v1);
        curve.frames.push_back(n);
    }
    if (closed) {
        CurveFrame& last = curve.frames.back();
        const CurveFrame& first = curve.frames.front();
        // Signed angle about the tangent that turns the last normal onto the first.
        float twist =
            std::atan2(dot(cross(last.normal, first.normal), last.tangent), dot(last.normal, first.normal));
        float count = static_cast<float>(curve.frames.size() - 1);
        for (std::size_t i = 1; i + 1 < curve.frames.size(); ++i) {
            CurveFrame& c = curve.frames[i];
            // With 5 frames, count is 4; a twist of 40 degrees turns frames 1, 2 and 3 by 10, 20
            // and 30.
            float a = twist * static_cast<float>(i) / count;
            Vec3 normal = c.normal * std::cos(a) + c.binormal * std::sin(a);
            c.normal = normalize(normal);
            c.binormal = cross(c.tangent, c.normal);
        }
        // The seam must meet exactly: the last frame repeats the first.
        float distance = last.distance;
        // The copy also overwrites the distance, so the total length is saved before and put back
        // after.
        last = first;
        last.distance = distance;
    }
    return curve;
}

} // namespace

// Lies in the plane y = 0 and yields segments + 1 points; segments divides, so it must be at least
// 1. Radius 2 from 0 to 90 degrees in 2 segments gives (2, 0, 0), about (1.41, 0, 1.41), and (0,
// 0, 2).
Curve arc(float radius, float fromDegrees, float toDegrees, int segments) {
    std::vector<Vec3> points, tangents;
    for (int i = 0; i <= segments; ++i) {
        float a = radians(fromDegrees +
                          (toDegrees - fromDegrees) * static_cast<float>(i) / static_cast<float>(segments));
        points.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
        // A falling angle runs the other way round, so the tangent is flipped to point along the
        // travel.
        float direction = toDegrees >= fromDegrees ? 1.0f : -1.0f;
        tangents.push_back(Vec3{-std::sin(a), 0, std::cos(a)} * direction);
    }
    bool closed = std::abs(std::abs(toDegrees - fromDegrees) - 360.0f) < 1e-3f;
    return framed(points, tangents, closed);
}

Curve path(const std::vector<Vec3>& points, int samples, bool closed) {
    std::size_t n = points.size();
    auto at = [&](std::ptrdiff_t i) {
        if (closed) {
            // The remainder of a negative number is negative in C++, hence the added n: with 4
            // points, -1 becomes 3 and 5 becomes 1.
            return points[static_cast<std::size_t>(
                (i % static_cast<std::ptrdiff_t>(n) + static_cast<std::ptrdiff_t>(n)) %
                static_cast<std::ptrdiff_t>(n))];
        }
        // Open ends continue straight: mirror the neighbour through the end point.
        if (i < 0) {
            return points[0] * 2 - points[1];
        }
        if (i >= static_cast<std::ptrdiff_t>(n)) {
            return points[n - 1] * 2 - points[n - 2];
        }
        return points[static_cast<std::size_t>(i)];
    };
    std::vector<Vec3> out, tangents;
    std::ptrdiff_t spans = static_cast<std::ptrdiff_t>(closed ? n : n - 1);
    for (std::ptrdiff_t s = 0; s < spans; ++s) {
        Vec3 p0 = at(s - 1), p1 = at(s), p2 = at(s + 1), p3 = at(s + 2);
        // Stops short of t = 1, since that point is the next span's t = 0; the very last point is
        // added after the loops. Four open points with 8 samples give 3 * 8 + 1 = 25 points.
        for (int k = 0; k < samples; ++k) {
            float t = static_cast<float>(k) / static_cast<float>(samples);
            float t2 = t * t, t3 = t2 * t;
            // Catmull-Rom cubic: it passes through p1 at t = 0 and p2 at t = 1. The tangent below
            // is its derivative, so the two must change together.
            out.push_back(0.5f * (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
                                  (p1 * 3 - p0 - p2 * 3 + p3) * t3));
            tangents.push_back(0.5f * ((p2 - p0) + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * (2 * t) +
                                       (p1 * 3 - p0 - p2 * 3 + p3) * (3 * t2)));
        }
    }
    out.push_back(closed ? points[0] : points[n - 1]);
    tangents.push_back(
        closed ? tangents.front()
               : 0.5f * (at(static_cast<std::ptrdiff_t>(n)) - at(static_cast<std::ptrdiff_t>(n) - 2)));
    return framed(out, tangents, closed);
}

// The first point is not repeated at the end. Four sides with radius 1 give (1, 0), (0, 1), (-1,
// 0), (0, -1), up to rounding.
Profile circleProfile(float radius, int sides) {
    Profile p;
    p.smooth = true;
    for (int i = 0; i < sides; ++i) {
        float a = 2 * pi * static_cast<float>(i) / static_cast<float>(sides);
        p.points.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return p;
}

Profile rectangleProfile(float width, float height) {
    float x = width / 2, y = height / 2;
    // Centred on the origin and counter-clockwise like the circle, starting at the corner where
    // both coordinates are lowest.
    return Profile{{{-x, -y}, {x, -y}, {x, y}, {-x, y}}, true, false};
}

} // namespace scenes
