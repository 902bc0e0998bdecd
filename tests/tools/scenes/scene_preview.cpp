// scene_preview DOCUMENT.dae OUTPUT.png [WIDTH HEIGHT]
// Renders a COLLADA document as assimp imports it: every mesh under its node transforms, seen
// from a fixed direction framing the whole scene, lit from above, with faces whose normals point
// away from the viewer drawn red (wrong winding or inverted normals show at once). For looking
// at generated documents; it is not part of the show.

#include "textures/png_writer.h"

#include <assimp/cimport.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct V3 {
    float x, y, z;
};
V3 operator-(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator*(V3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
float dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V3 cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
V3 normalize(V3 a) {
    // The argument must not have zero length, or the result is not finite.
    return a * (1 / std::sqrt(dot(a, a)));
}

// Corner positions and unit normals in world space, copied out of the import.
struct Triangle {
    V3 p[3];
    V3 n[3];
};

void collect(const aiScene* scene, const aiNode* node, aiMatrix4x4 parent, std::vector<Triangle>& out) {
    // Column-vector convention: the node's own transform applies first, then those of its
    // ancestors.
    aiMatrix4x4 world = parent * node->mTransformation;
    // The inverse transpose keeps normals perpendicular under uneven scaling: a scale of (2, 1, 1)
    // takes the normal (1, 1, 0) to (0.5, 1, 0), where the plain matrix would give (2, 1, 0). The
    // result is no longer of unit length, so it is normalized below.
    aiMatrix3x3 normalMatrix = aiMatrix3x3(world).Inverse().Transpose();
    for (unsigned m = 0; m < node->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[node->mMeshes[m]];
        for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
            // Triangulation splits larger polygons but leaves points and lines, which have one or
            // two indices.
            if (mesh->mFaces[f].mNumIndices != 3) {
                continue;
            }
            Triangle t;
            for (int c = 0; c < 3; ++c) {
                unsigned i = mesh->mFaces[f].mIndices[c];
                aiVector3D p = world * mesh->mVertices[i];
                aiVector3D n = mesh->mNormals ? normalMatrix * mesh->mNormals[i] : aiVector3D(0, 1, 0);
                t.p[c] = {p.x, p.y, p.z};
                t.n[c] = normalize({n.x, n.y, n.z});
            }
            out.push_back(t);
        }
    }
    for (unsigned c = 0; c < node->mNumChildren; ++c) {
        collect(scene, node->mChildren[c], world, out);
    }
}

} // namespace

int main(int argc, char** argv) {
    // Width and height are given together or not at all. Wrong usage exits with 2, a failed import
    // or write with 1.
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: %s DOCUMENT.dae OUTPUT.png [WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    int width = argc == 5 ? std::atoi(argv[3]) : 800, height = argc == 5 ? std::atoi(argv[4]) : 450;
    const aiScene* scene = aiImportFile(argv[1], aiProcess_Triangulate);
    if (scene == nullptr) {
        std::fprintf(stderr, "%s: %s\n", argv[1], aiGetErrorString());
        return 1;
    }
    std::vector<Triangle> triangles;
    collect(scene, scene->mRootNode, aiMatrix4x4(), triangles);
    // The triangles are copies, so nothing refers to the import any more.
    aiReleaseImport(scene);
    // Starts inside out, so the first corner replaces both bounds.
    V3 lo = {1e30f, 1e30f, 1e30f}, hi = {-1e30f, -1e30f, -1e30f};
    for (const Triangle& t : triangles) {
        for (V3 p : t.p) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    V3 centre = (lo + hi) * 0.5f;
    float radius = std::sqrt(dot(hi - lo, hi - lo)) / 2;
    V3 back = normalize({0.55f, 0.45f, 0.7f});
    // The distance grows with half the diagonal of the bounding box, so small and large scenes
    // appear at the same size.
    V3 eye = centre + back * (radius * 2.4f);
    // back points from the scene to the eye. right and up complete a right-handed set of
    // perpendicular unit vectors.
    V3 right = normalize(cross({0, 1, 0}, back)), up = cross(back, right);
    // The focal length in pixels that puts a ray 0.42 radians above the centre on the top edge;
    // about 504 for a height of 450.
    float focal = static_cast<float>(height) / (2 * std::tan(0.42f));
    textures::Image image(width, height, 1, {0.1f, 0.1f, 0.12f, 1});
    std::vector<float> depth(static_cast<std::size_t>(width) * height, 1e30f);
    V3 light = normalize({0.3f, 1, 0.5f});
    for (const Triangle& t : triangles) {
        float sx[3], sy[3], sz[3];
        bool visible = true;
        for (int c = 0; c < 3; ++c) {
            V3 d = t.p[c] - eye;
            // Distance in front of the eye, positive because back points the other way.
            sz[c] = -dot(d, back);
            // A triangle with any corner behind or almost at the eye is dropped whole, as there is
            // no clipping.
            visible = visible && sz[c] > 0.01f;
            sx[c] = static_cast<float>(width) / 2 + focal * dot(d, right) / sz[c];
            // Subtracted because image rows grow downward.
            sy[c] = static_cast<float>(height) / 2 - focal * dot(d, up) / sz[c];
        }
        // Twice the signed area on screen. Its sign depends on the winding as seen, and both signs
        // are kept so that faces turned away can show up in red. A zero area has no interior to
        // fill.
        float area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
        if (!visible || area == 0) {
            continue;
        }
        // The bounding box is cut to the image, which keeps the depth and pixel indices in range;
        // a triangle wholly outside leaves an empty loop.
        int x0 = std::max(0, static_cast<int>(std::min({sx[0], sx[1], sx[2]})));
        int x1 = std::min(width - 1, static_cast<int>(std::max({sx[0], sx[1], sx[2]})) + 1);
        int y0 = std::max(0, static_cast<int>(std::min({sy[0], sy[1], sy[2]})));
        int y1 = std::min(height - 1, static_cast<int>(std::max({sy[0], sy[1], sy[2]})) + 1);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                // Each weight is the share of the area opposite a corner, so the three add up to
                // 1. Dividing by the signed area makes them positive inside for either winding.
                float w0 = ((sx[1] - px) * (sy[2] - py) - (sx[2] - px) * (sy[1] - py)) / area;
                float w1 = ((sx[2] - px) * (sy[0] - py) - (sx[0] - px) * (sy[2] - py)) / area;
                float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) {
                    continue;
                }
                float z = w0 * sz[0] + w1 * sz[1] + w2 * sz[2];
                float& stored = depth[static_cast<std::size_t>(y) * width + x];
                // Smaller is nearer; at equal depth the triangle drawn first stays.
                if (z >= stored) {
                    continue;
                }
                stored = z;
                V3 n = normalize(t.n[0] * w0 + t.n[1] * w1 + t.n[2] * w2);
                V3 p = t.p[0] * w0 + t.p[1] * w1 + t.p[2] * w2;
                // Judged by the interpolated normal, not by the winding, so an inverted normal
                // turns red even where the triangle itself is wound correctly.
                bool facing = dot(n, eye - p) > 0;
                // Surfaces turned from the light keep a quarter of the brightness. The normal's x
                // and z also tint the colour, which sets neighbouring faces apart.
                float lit = 0.25f + 0.75f * std::max(0.0f, dot(n, light));
                image.at(x, y) = facing ? textures::Colour{lit * (0.55f + 0.45f * n.x * n.x), lit * 0.8f,
                                                           lit * (0.6f + 0.4f * n.z * n.z), 1}
                                        : textures::Colour{0.9f, 0.1f, 0.1f, 1};
            }
        }
    }
    std::string failure = textures::writePng(argv[2], image);
    // writePng returns its error text, and an empty string means success.
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return 1;
    }
    // Counts the triangles collected, including those that were skipped or hidden.
    std::printf("%zu triangles\n", triangles.size());
    return 0;
}
