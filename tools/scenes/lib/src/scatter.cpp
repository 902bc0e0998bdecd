/*
 * Makes meshes that consist of many pieces: randomly placed tetrahedra, or copies of a given mesh.
 * A grid is only a list of translations handed to instances(), which transforms a copy for each
 * placement and appends it to the result.
 */
#include "scenes/shapes.h"

#include "tools/random.h"

namespace scenes::shapes {

Mesh tetrahedra(std::uint64_t seed, int count, float size, float spread) {
    tools::Random random(seed);
    // Corners of a regular tetrahedron of unit edge length around its centre.
    constexpr float k = 0.35355339f; // 1 / (2 sqrt 2)
    const Vec3 regular[4] = {{k, k, k}, {k, -k, -k}, {-k, k, -k}, {-k, -k, k}};
    constexpr int faces[4][3] = {{0, 1, 2}, {0, 3, 1}, {0, 2, 3}, {1, 3, 2}};
    MeshBuilder b;
    for (int t = 0; t < count; ++t) {
        // Braced initializers run left to right, so the draws come in a fixed order; changing that
        // order would change the mesh made from a given seed.
        Vec3 centre = {random.range(-spread, spread), random.range(-spread, spread),
                       random.range(-spread, spread)};
        float scale = size * random.range(0.6f, 1.2f);
        Vec3 corner[4];
        for (int i = 0; i < 4; ++i) {
            Vec3 jitter = {random.range(-0.15f, 0.15f), random.range(-0.15f, 0.15f),
                           random.range(-0.15f, 0.15f)};
            // The jitter is added before scaling, so the distortion is relative to the size of the
            // piece.
            corner[i] = centre + (regular[i] + jitter) * scale;
        }
        Vec3 middle = (corner[0] + corner[1] + corner[2] + corner[3]) * 0.25f;
        for (const auto& f : faces) {
            Vec3 a = corner[f[0]], c1 = corner[f[1]], c2 = corner[f[2]];
            Vec3 n = normalize(cross(c1 - a, c2 - a));
            // The mean of the corners lies inside the solid, so a normal pointing towards it has
            // to be reversed.
            if (dot(n, a - middle) < 0) {
                n = -n;
            }
            // Vertices of its own give each face flat shading. The three calls may run in any
            // order, but each index still belongs to its corner.
            b.triangle(b.vertex({a, n, {0, 1}}), b.vertex({c1, n, {1, 1}}), b.vertex({c2, n, {0.5f, 0}}));
        }
    }
    return b.build();
}

Mesh instances(const Mesh& mesh, const std::vector<Transform>& placements) {
    Mesh out;
    for (const Transform& t : placements) {
        append(out, transformed(mesh, t));
    }
    return out;
}

Mesh grid(const Mesh& mesh, int columns, int rows, float spacing) {
    std::vector<Transform> placements;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            // Centres the grid on the origin: 4 columns with spacing 2 stand at -3, -1, 1 and 3.
            float x = (static_cast<float>(i) - static_cast<float>(columns - 1) / 2) * spacing;
            float z = (static_cast<float>(j) - static_cast<float>(rows - 1) / 2) * spacing;
            placements.push_back(translation({x, 0, z}));
        }
    }
    return instances(mesh, placements);
}

} // namespace scenes::shapes
