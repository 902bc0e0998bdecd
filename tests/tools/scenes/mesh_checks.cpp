/*
 * Checks triangle meshes for geometric mistakes, treating the index list as triples whose winding
 * defines the outside. The checks of normals and tangent frames stop at the first offender and
 * describe it, returning an empty string when there is none; the other two return a plain result.
 * No state is kept, so they can be called in any order. Callers must pass an index count divisible
 * by three, indices within the vertex list and a uv set the mesh has.
 */
#include "mesh_checks.h"

#include <cmath>
#include <map>
#include <tuple>

namespace scenes_test {

using namespace scenes;

namespace {

using Key = std::tuple<long, long, long>;

Key weld(Vec3 p) {
    constexpr float grid = 1e4f; // positions closer than 0.1 mm are the same point
    // 0.50001 and 0.50004 both round to 5000. Vertices split for their normals or uvs thus count
    // as one point, without which hard edges would look open.
    return {std::lround(p.x * grid), std::lround(p.y * grid), std::lround(p.z * grid)};
}

std::string where(std::size_t triangle) {
    return "triangle " + std::to_string(triangle);
}

} // namespace

bool isClosed(const Mesh& mesh) {
    std::map<std::pair<Key, Key>, int> edges;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            Key a = weld(mesh.vertices[mesh.indices[t + e]].position);
            Key b = weld(mesh.vertices[mesh.indices[t + (e + 1) % 3]].position);
            // Counts each edge in its winding direction; the % 3 closes the triangle from its last
            // corner to its first.
            ++edges[{a, b}];
        }
    }
    for (const auto& [edge, count] : edges) {
        auto reverse = edges.find({edge.second, edge.first});
        // Comparing counts, not mere presence, lets touching pieces share an edge: two uses one
        // way need two the other way.
        if (reverse == edges.end() || reverse->second != count) {
            return false;
        }
    }
    return true;
}

float signedVolume(const Mesh& mesh) {
    double volume = 0;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        Vec3 a = mesh.vertices[mesh.indices[t]].position;
        Vec3 b = mesh.vertices[mesh.indices[t + 1]].position;
        Vec3 c = mesh.vertices[mesh.indices[t + 2]].position;
        // Six times the signed volume of the tetrahedron from the origin to the triangle; over a
        // closed surface the parts outside cancel. The unit points on x, y and z give 1, hence a
        // volume of 1/6.
        volume += static_cast<double>(dot(a, cross(b, c)));
    }
    return static_cast<float>(volume / 6);
}

std::string normalsAgainstWinding(const Mesh& mesh) {
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const Vertex& a = mesh.vertices[mesh.indices[t]];
        Vec3 n = normalize(cross(mesh.vertices[mesh.indices[t + 1]].position - a.position,
                                 mesh.vertices[mesh.indices[t + 2]].position - a.position));
        for (int c = 0; c < 3; ++c) {
            // A normal exactly perpendicular to the winding normal is refused too.
            if (dot(n, mesh.vertices[mesh.indices[t + c]].normal) <= 0) {
                return where(t / 3);
            }
        }
    }
    return {};
}

std::string frameNotOrthonormal(const Mesh& mesh, int set) {
    constexpr float tolerance = 1e-3f;
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vertex& v = mesh.vertices[i];
        Vec3 n = v.normal, t = v.tangent[set], b = v.binormal[set];
        if (std::abs(length(n) - 1) > tolerance || std::abs(length(t) - 1) > tolerance ||
            std::abs(length(b) - 1) > tolerance || std::abs(dot(n, t)) > tolerance ||
            std::abs(dot(n, b)) > tolerance || std::abs(dot(t, b)) > tolerance) {
            return "vertex " + std::to_string(i);
        }
    }
    return {};
}

std::string frameAgainstTextureCoordinates(const Mesh& mesh, int set) {
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const Vertex& a = mesh.vertices[mesh.indices[t]];
        const Vertex& b = mesh.vertices[mesh.indices[t + 1]];
        const Vertex& c = mesh.vertices[mesh.indices[t + 2]];
        Vec3 e1 = b.position - a.position, e2 = c.position - a.position;
        float u1 = b.uv[set].x - a.uv[set].x, v1 = b.uv[set].y - a.uv[set].y;
        float u2 = c.uv[set].x - a.uv[set].x, v2 = c.uv[set].y - a.uv[set].y;
        float det = u1 * v2 - u2 * v1;
        // A triangle with no area in uv space has no direction of growing u or v, and dividing by
        // det would blow up.
        if (std::abs(det) < 1e-9f) {
            continue;
        }
        // Solves e1 = u1 * dpdu + v1 * dpdv and the same for e2. With uv edges (1, 0) and (0, 1)
        // det is 1, so dpdu follows e1 and dpdv follows e2. Mirrored uvs make det negative, and
        // its sign turns the directions accordingly.
        Vec3 dpdu = normalize((e1 * v2 - e2 * v1) * (1 / det));
        Vec3 dpdv = normalize((e2 * u1 - e1 * u2) * (1 / det));
        for (const Vertex* v : {&a, &b, &c}) {
            if (dot(v->tangent[set], dpdu) <= 0 || dot(v->binormal[set], dpdv) <= 0) {
                return where(t / 3);
            }
        }
    }
    return {};
}

} // namespace scenes_test
