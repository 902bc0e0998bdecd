#pragma once

#include "scenes/vec.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace scenes {

// One vertex with up to two texture coordinate sets, each with its own tangent frame. Texture
// coordinates are three floats because the loader reads every source as float3 (w stays 0).
struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec3 uv[2];       // texture coordinates of set 0 and set 1
    Vec3 tangent[2];  // direction of increasing u of each set, perpendicular to the normal
    Vec3 binormal[2]; // direction of increasing v of each set
};

// An indexed triangle list. Triangles wind counter-clockwise seen from the side the normals face.
// uvSets = 1 gives the 5-input vertex layout, 2 the 8-input layout with two coordinate sets.
struct Mesh {
    int uvSets = 1;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices; // three per triangle

    std::size_t triangleCount() const { return indices.size() / 3; }
};

// A point of a parametric surface: where it is, which way it faces, and its texture coordinate.
struct SurfacePoint {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

// Collects vertices and triangles; each triangle is wound to agree with its vertices' normals,
// and triangles without area (the poles of a sphere, the centre of a disc) are dropped.
class MeshBuilder {
public:
    std::uint32_t vertex(const SurfacePoint& p);
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // A grid of (columns + 1) x (rows + 1) points of surface(u, v), u and v running over [0, 1].
    void patch(int columns, int rows, const std::function<SurfacePoint(float u, float v)>& surface);
    // The same over given parameter samples (ascending, from 0 to 1) for uneven spacing.
    void patch(const std::vector<float>& us, const std::vector<float>& vs,
               const std::function<SurfacePoint(float u, float v)>& surface);
    // Finishes the mesh: tangent frames from the texture coordinates.
    Mesh build();

private:
    Mesh mesh_;
};

// count + 1 parameters from 0 to 1, exactly 0 and 1 at the ends so that shared edges meet.
std::vector<float> steps(int count);

// Tangent frames of coordinate set `set`: per vertex, the averaged direction of increasing u and v
// over its triangles, made orthonormal against the normal (the binormal keeps the side of v).
void computeTangentFrames(Mesh& mesh, int set);

// Adds texture coordinate set 1 (the 8-input layout) computed per vertex, with its tangent frames.
void addSecondUvSet(Mesh& mesh, const std::function<Vec3(const Vertex&)>& uv);

// Copies of a mesh under a transform; normals and tangents follow, and a mirroring transform
// keeps the triangles facing outward.
Mesh transformed(Mesh mesh, const Transform& t);

// The triangles of both meshes in one (both must have the same number of coordinate sets).
void append(Mesh& into, const Mesh& other);

// The same surface seen from the other side: normals reversed, triangles rewound.
Mesh flipped(Mesh mesh);

} // namespace scenes
