// The cube above every grid cell of the closing part, cut into the six tetrahedra that share the
// cube's long diagonal. Each piece is built around its own centre and placed there by its node's
// translation, which the grid effect reads to send the pieces apart.

#include "scenes/description.h"
#include "scenes/shapes.h"

#include <array>
#include <string>

namespace scenes {

namespace {

constexpr float cubeSize = 3.6f;
constexpr float pieceShrink = 0.93f; // a thin gap between the pieces shows their edges

// Flat-shaded tetrahedron of four corners, relative to their centre.
Mesh tetrahedron(const std::array<Vec3, 4>& corners, Vec3 centre) {
    MeshBuilder b;
    const int faces[4][4] = {{0, 1, 2, 3}, {0, 1, 3, 2}, {0, 2, 3, 1}, {1, 2, 3, 0}};
    for (const auto& f : faces) {
        Vec3 p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = (corners[static_cast<std::size_t>(f[k])] - centre) * pieceShrink;
        Vec3 opposite = (corners[static_cast<std::size_t>(f[3])] - centre) * pieceShrink;
        Vec3 n = normalize(cross(p[1] - p[0], p[2] - p[0]));
        if (dot(n, opposite - p[0]) > 0)
            n = -n;
        std::uint32_t v[3];
        const Vec2 uvs[3] = {{0, 0}, {1, 0}, {0.5f, 1}};
        for (int k = 0; k < 3; ++k)
            v[k] = b.vertex({p[k], n, uvs[k]});
        b.triangle(v[0], v[1], v[2]);
    }
    return b.build();
}

} // namespace

Scene describeScene() {
    Scene scene;
    Effect& grid = scene.effect("gridfx", "grid_cells.fx");
    Material& pieces = scene.material("_1_-_Default", grid)
                           .set("columnPart", 0.0f)
                           .set("explcolor", Float4{0.8f, 0.8f, 0.85f, 0});
    // The six monotone paths from corner (0, 0, 0) to (1, 1, 1) over the axes in every order.
    const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (int k = 0; k < 6; ++k) {
        std::array<Vec3, 4> corners{};
        float c[3] = {0, 0, 0};
        for (int step = 1; step <= 3; ++step) {
            c[orders[k][step - 1]] = 1;
            corners[static_cast<std::size_t>(step)] = {c[0], c[1], c[2]};
        }
        Vec3 centre{};
        for (Vec3& p : corners) {
            p = (p - Vec3{0.5f, 0.5f, 0.5f}) * cubeSize;
            centre += p * 0.25f;
        }
        const std::string name = "tetGenMesh23" + std::to_string(k);
        const Geometry& piece = scene.geometry(name, tetrahedron(corners, centre));
        scene.node(name + "-node").translate(centre).draw(piece, pieces);
    }
    return scene;
}

} // namespace scenes
