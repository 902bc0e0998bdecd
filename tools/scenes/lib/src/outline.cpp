/*
 * Cuts polygon outlines into triangles and extrudes them along z into solids. The sign of
 * signedArea2 tells the winding, which lets both the ear clipping and the side normals work for
 * either direction. An extrusion puts two triangulated caps and one quad per outline edge into the
 * same MeshBuilder, which settles the final winding.
 */
#include "outline.h"

#include "scenes/shapes.h"

#include <cmath>

namespace scenes {

namespace {

// Expects a counter-clockwise triangle; points on an edge count as inside.
bool inside(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross2(b - a, p - a) >= 0 && cross2(c - b, p - b) >= 0 && cross2(a - c, p - c) >= 0;
}

} // namespace

// Shoelace sum over the edges, including the closing one: a unit square gives 2 counter-clockwise
// and -2 clockwise.
float signedArea2(const std::vector<Vec2>& outline) {
    float area = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        area += cross2(outline[i], outline[(i + 1) % outline.size()]);
    }
    return area;
}

std::vector<std::array<int, 3>> triangulate(const std::vector<Vec2>& outline) {
    std::vector<int> left;
    for (int i = 0; i < static_cast<int>(outline.size()); ++i) {
        left.push_back(i);
    }
    float orientation = signedArea2(outline) >= 0 ? 1.0f : -1.0f;
    std::vector<std::array<int, 3>> out;
    // Each pass clips one ear; a polygon of n corners has at least two, so n passes suffice
    // unless the outline intersects itself, where the loop gives up instead of spinning.
    std::size_t guard = left.size() * left.size();
    std::size_t i = 0;
    while (left.size() > 3 && guard-- > 0) {
        std::size_t n = left.size();
        // The index only grows while the list shrinks, hence the modulo. With n = 5 and i = 0 the
        // corner at position 0 has neighbours 4 and 1.
        int a = left[(i + n - 1) % n], b = left[i % n], c = left[(i + 1) % n];
        Vec2 pa = outline[static_cast<std::size_t>(a)], pb = outline[static_cast<std::size_t>(b)],
             pc = outline[static_cast<std::size_t>(c)];
        // Strictly greater, so reflex corners and corners on a straight line are not clipped.
        bool ear = orientation * cross2(pb - pa, pc - pb) > 0;
        for (std::size_t k = 0; ear && k < n; ++k) {
            int q = left[k];
            if (q != a && q != b && q != c) {
                Vec2 p = outline[static_cast<std::size_t>(q)];
                // A clockwise triangle is passed in reverse, because inside() needs the other
                // winding.
                ear = orientation > 0 ? !inside(p, pa, pb, pc) : !inside(p, pc, pb, pa);
            }
        }
        if (ear) {
            out.push_back({a, b, c});
            // The index stays put, as the next corner has moved into the freed position.
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i % n));
        } else {
            ++i;
        }
    }
    if (left.size() == 3) {
        out.push_back({left[0], left[1], left[2]});
    }
    return out;
}

namespace shapes {

// The outline needs at least one point, since the bounds start from outline[0].
Mesh extrude(const std::vector<Vec2>& outline, float depth) {
    MeshBuilder b;
    float z = depth / 2;
    float minX = outline[0].x, maxX = minX, minY = outline[0].y, maxY = minY;
    for (Vec2 p : outline) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // One divisor for both directions keeps the texture unstretched: a 4 by 2 outline covers u
    // from 0 to 1 and v from 0 to 0.5.
    float span = std::max(maxX - minX, maxY - minY);
    auto capUv = [&](Vec2 p) { return Vec2{(p.x - minX) / span, (maxY - p.y) / span}; };
    for (float side : {-1.0f, 1.0f}) {
        std::vector<std::uint32_t> ids;
        for (Vec2 p : outline) {
            // The back cap mirrors x in its texture coordinate, so the image reads the right way
            // round from behind.
            ids.push_back(b.vertex(
                {{p.x, p.y, side * z}, {0, 0, side}, capUv(side > 0 ? p : Vec2{minX + maxX - p.x, p.y})}));
        }
        for (const auto& t : triangulate(outline)) {
            b.triangle(ids[static_cast<std::size_t>(t[0])], ids[static_cast<std::size_t>(t[1])],
                       ids[static_cast<std::size_t>(t[2])]);
        }
    }
    float around = 0;
    float orientation = signedArea2(outline) >= 0 ? 1.0f : -1.0f;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        Vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
        Vec2 d = q - p;
        float edge = std::sqrt(d.x * d.x + d.y * d.y);
        // The right-hand side of an edge is outside when the outline runs counter-clockwise:
        // direction (1, 0) gives (0, -1).
        Vec3 n = normalize(Vec3{d.y, -d.x, 0} * orientation);
        float u0 = around / span, u1 = (around + edge) / span;
        // Each edge gets its own four vertices, which keeps the corners sharp, while u runs on
        // from edge to edge. For a unit square the last side spans u from 3 to 4.
        b.patch(1, 1, [&](float u, float v) {
            Vec2 at = u == 0 ? p : q;
            return SurfacePoint{{at.x, at.y, v == 0 ? -z : z}, n, {u == 0 ? u0 : u1, v * depth / span}};
        });
        around += edge;
    }
    return b.build();
}

} // namespace shapes

} // namespace scenes
