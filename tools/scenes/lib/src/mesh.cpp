/*
 * Builds indexed triangle meshes from sampled surfaces and reworks finished ones. MeshBuilder
 * gathers vertices and indices in one mesh, drops degenerate triangles and turns the others to
 * agree with their normals; tangent frames come last, because they need the complete triangle
 * list. The free functions move, join or flip whole meshes. Where they reverse the orientation
 * they also swap two indices per triangle, so that winding and normals stay in step.
 */
#include "scenes/mesh.h"

#include <utility>

namespace scenes {

namespace {

// Below this squared area a triangle is treated as degenerate.
constexpr float minimumAreaSquared = 1e-18f;

// Left unnormalized on purpose: the length is twice the triangle's area, which triangle() compares
// with the threshold.
Vec3 faceNormal(const Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    return cross(m.vertices[b].position - m.vertices[a].position,
                 m.vertices[c].position - m.vertices[a].position);
}

} // namespace

// Returns the index to pass to triangle(). Equal points are not merged, so faces that meet at an
// edge can keep their own normals and texture coordinates.
std::uint32_t MeshBuilder::vertex(const SurfacePoint& p) {
    Vertex v;
    v.position = p.position;
    v.normal = normalize(p.normal);
    v.uv[0] = {p.uv.x, p.uv.y, 0};
    mesh_.vertices.push_back(v);
    return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
}

void MeshBuilder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    Vec3 n = faceNormal(mesh_, a, b, c);
    // Where a patch row shrinks to a point, as at a sphere's pole, two corners coincide and the
    // cross product vanishes. The triangle is left out, but its vertices stay in the mesh.
    if (dot(n, n) < minimumAreaSquared) {
        return;
    }
    Vec3 shading = mesh_.vertices[a].normal + mesh_.vertices[b].normal + mesh_.vertices[c].normal;
    // The summed vertex normals decide the winding, so callers may give the corners in either
    // order.
    if (dot(n, shading) < 0) {
        std::swap(b, c);
    }
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

std::vector<float> steps(int count) {
    std::vector<float> out;
    for (int i = 0; i <= count; ++i) {
        // Ending on exactly 1 lets surfaces test for u == 1. It also keeps steps(0) from dividing
        // 0 by 0; that call returns just {1}.
        out.push_back(i == count ? 1.0f : static_cast<float>(i) / static_cast<float>(count));
    }
    return out;
}

void MeshBuilder::patch(int columns, int rows, const std::function<SurfacePoint(float u, float v)>& surface) {
    patch(steps(columns), steps(rows), surface);
}

void MeshBuilder::patch(const std::vector<float>& us, const std::vector<float>& vs,
                        const std::function<SurfacePoint(float u, float v)>& surface) {
    // Earlier patches may already have filled the mesh, so this patch's indices start here.
    std::uint32_t first = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (float v : vs) {
        for (float u : us) {
            vertex(surface(u, v));
        }
    }
    std::size_t columns = us.size();
    auto at = [&](std::size_t i, std::size_t j) {
        // Vertices were stored row by row: with first = 10 and 3 columns, at(1, 2) is 10 + 2 * 3 +
        // 1 = 17.
        return first + static_cast<std::uint32_t>(j * columns + i);
    };
    // Adding 1 on the left, instead of subtracting it from the unsigned size, keeps an empty
    // sample list from wrapping around.
    for (std::size_t j = 0; j + 1 < vs.size(); ++j) {
        for (std::size_t i = 0; i + 1 < columns; ++i) {
            triangle(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            triangle(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
}

// Moves the mesh out, so the builder is used up after this call.
Mesh MeshBuilder::build() {
    computeTangentFrames(mesh_, 0);
    return std::move(mesh_);
}

// Sums the texture gradients of the triangles around each vertex, then fits them to the vertex
// normal. Positions, unit normals and the chosen uv set must be in place beforehand.
void computeTangentFrames(Mesh& mesh, int set) {
    std::vector<Vec3> du(mesh.vertices.size()), dv(mesh.vertices.size());
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const std::uint32_t id[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        const Vertex& a = mesh.vertices[id[0]];
        const Vertex& b = mesh.vertices[id[1]];
        const Vertex& c = mesh.vertices[id[2]];
        Vec3 e1 = b.position - a.position, e2 = c.position - a.position;
        float u1 = b.uv[set].x - a.uv[set].x, v1 = b.uv[set].y - a.uv[set].y;
        float u2 = c.uv[set].x - a.uv[set].x, v2 = c.uv[set].y - a.uv[set].y;
        float det = u1 * v2 - u2 * v1;
        // The triangle has no area in texture space, so it has no gradient and would cause a
        // division by zero.
        if (det == 0) {
            continue;
        }
        // Solve e1 = u1 T + v1 B, e2 = u2 T + v2 B; weighting by the triangle's size is implicit.
        Vec3 tangent = (e1 * v2 - e2 * v1) * (1.0f / det);
        Vec3 binormal = (e2 * u1 - e1 * u2) * (1.0f / det);
        // Twice the triangle's area. The gradients are normalized before this factor is applied,
        // so large triangles count for more while the scale of the texture has no influence.
        float weight = length(cross(e1, e2));
        for (std::uint32_t i : id) {
            du[i] += normalize(tangent) * weight;
            dv[i] += normalize(binormal) * weight;
        }
    }
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        Vertex& v = mesh.vertices[i];
        Vec3 n = v.normal;
        // Removing the part along the normal makes the tangent perpendicular to it.
        Vec3 t = normalize(du[i] - n * dot(n, du[i]));
        if (dot(t, t) == 0) {
            // No texture gradient here: any direction perpendicular to the normal will do.
            t = normalize(cross(std::abs(n.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0}, n));
        }
        Vec3 b = cross(n, t);
        v.tangent[set] = t;
        // The sign follows the direction in which v grows, so mirrored texture coordinates get a
        // left-handed frame.
        v.binormal[set] = dot(b, dv[i]) < 0 ? -b : b;
    }
}

// The callback sees each vertex with its first uv set and frame already filled in, and may derive
// the second set from them.
void addSecondUvSet(Mesh& mesh, const std::function<Vec3(const Vertex&)>& uv) {
    mesh.uvSets = 2;
    for (Vertex& v : mesh.vertices) {
        v.uv[1] = uv(v);
    }
    computeTangentFrames(mesh, 1);
}

Mesh transformed(Mesh mesh, const Transform& t) {
    for (Vertex& v : mesh.vertices) {
        v.position = t.point(v.position);
        v.normal = t.normal(v.normal);
        for (int s = 0; s < 2; ++s) {
            // Keep the frames orthonormal: re-project the carried tangent, rebuild the binormal.
            Vec3 tangent = t.direction(v.tangent[s]);
            tangent = normalize(tangent - v.normal * dot(v.normal, tangent));
            Vec3 binormal = cross(v.normal, tangent);
            v.tangent[s] = tangent;
            // The carried binormal only decides the sign, which preserves the handedness of
            // mirrored texture coordinates.
            v.binormal[s] = dot(binormal, t.direction(v.binormal[s])) < 0 ? -binormal : binormal;
        }
    }
    float det = dot(t.basis[0], cross(t.basis[1], t.basis[2]));
    // A mirroring transform, such as a scale of (-1, 1, 1) with determinant -1, reverses the
    // winding but not the side the normals are on.
    if (det < 0) {
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
        }
    }
    return mesh;
}

void append(Mesh& into, const Mesh& other) {
    // An empty target takes over the number of uv sets; otherwise it keeps its own.
    if (into.vertices.empty()) {
        into.uvSets = other.uvSets;
    }
    // Must be read before the insertion: with 8 vertices present, index 2 of the added mesh
    // becomes 10.
    std::uint32_t base = static_cast<std::uint32_t>(into.vertices.size());
    into.vertices.insert(into.vertices.end(), other.vertices.begin(), other.vertices.end());
    for (std::uint32_t i : other.indices) {
        into.indices.push_back(base + i);
    }
}

Mesh flipped(Mesh mesh) {
    // Tangent and binormal stay: they are still perpendicular to the reversed normal and still
    // follow u and v; only the frame's handedness changes.
    for (Vertex& v : mesh.vertices) {
        v.normal = -v.normal;
    }
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    }
    return mesh;
}

} // namespace scenes
