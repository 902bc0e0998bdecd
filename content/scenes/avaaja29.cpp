// The shard-cube scene, Z up: a cube of tetrahedral shards turning at the origin, three chrome spheres
// circling it, a flower of glowing ribbons around it (the part draws thirteen turned copies of the
// one ribbon), branches that grow out of the floor over the whole part, a disc whose rings the part
// drives, a shadow-receiving floor, four cameras for the cuts and the light camera above.

#include "scenes/description.h"
#include "scenes/shapes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace scenes {

namespace {

using namespace shapes;

// The shapes builders stand on +Y; this scene stands on +Z.
const Transform yUpToZUp = rotation({1, 0, 0}, 90);
constexpr float floorHeight = -4.5f;

// A small deterministic generator for the shards' random values.
struct Random {
    std::uint32_t state;
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
};

Vec3 anyPerpendicular(Vec3 n) {
    const Vec3 axis = std::abs(n.z) < 0.9f ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
    return normalize(cross(axis, n));
}

// One flat-shaded tetrahedron shrunk about its centre so the shards stand apart. Texture coordinate:
// (a random value per shard, its distance from the cube's centre as a fraction, 1 marking a shard).
void addShard(Mesh& mesh, const std::array<Vec3, 4>& corners, float shrink, float random, float radius) {
    const Vec3 centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
    std::array<Vec3, 4> p;
    for (std::size_t i = 0; i < 4; ++i)
        p[i] = centre + (corners[i] - centre) * shrink;
    const int faces[4][3] = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}};
    for (const auto& f : faces) {
        Vec3 a = p[static_cast<std::size_t>(f[0])], b = p[static_cast<std::size_t>(f[1])],
             c = p[static_cast<std::size_t>(f[2])];
        Vec3 n = normalize(cross(b - a, c - a));
        if (dot(n, a - centre) < 0) {
            std::swap(b, c);
            n = -n;
        }
        const Vec3 tangent = anyPerpendicular(n);
        for (Vec3 q : {a, b, c}) {
            Vertex v;
            v.position = q;
            v.normal = n;
            v.uv[0] = {random, length(centre) / radius, 1};
            v.tangent[0] = tangent;
            v.binormal[0] = cross(n, tangent);
            mesh.indices.push_back(static_cast<std::uint32_t>(mesh.vertices.size()));
            mesh.vertices.push_back(v);
        }
    }
}

// A cube of cells, each split into five tetrahedra.
Mesh shardCube(int cells, float size) {
    Mesh mesh;
    Random random{1000};
    const float cell = size / static_cast<float>(cells);
    const float radius = size * 0.8660254f;
    const int tets[5][4] = {{0, 1, 2, 4}, {3, 1, 2, 7}, {5, 1, 7, 4}, {6, 2, 4, 7}, {1, 2, 4, 7}};
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j)
            for (int k = 0; k < cells; ++k) {
                const Vec3 origin{(static_cast<float>(i) - cells * 0.5f) * cell,
                                  (static_cast<float>(j) - cells * 0.5f) * cell,
                                  (static_cast<float>(k) - cells * 0.5f) * cell};
                std::array<Vec3, 8> c;
                for (int n = 0; n < 8; ++n)
                    c[static_cast<std::size_t>(n)] =
                        origin + Vec3{(n & 1) * cell, ((n >> 1) & 1) * cell, ((n >> 2) & 1) * cell};
                for (const auto& t : tets) {
                    const float value = random.next();
                    addShard(mesh,
                             {c[static_cast<std::size_t>(t[0])], c[static_cast<std::size_t>(t[1])],
                              c[static_cast<std::size_t>(t[2])], c[static_cast<std::size_t>(t[3])]},
                             0.62f + 0.2f * random.next(), value, radius * 0.5f);
                }
            }
    return mesh;
}

// Texture coordinate v as the fraction of the way along the curve (the nearest of its samples), w a
// delay given per piece: the effects grow and light the pieces from their start.
void measureAlong(Mesh& mesh, std::size_t firstVertex, const Curve& curve, float delay) {
    const float total = curve.frames.back().distance;
    for (std::size_t i = firstVertex; i < mesh.vertices.size(); ++i) {
        Vertex& v = mesh.vertices[i];
        float best = std::numeric_limits<float>::max();
        float along = 0;
        for (const CurveFrame& f : curve.frames) {
            const Vec3 d = v.position - f.position;
            if (const float distance = dot(d, d); distance < best) {
                best = distance;
                along = f.distance / total;
            }
        }
        v.uv[0].y = along;
        v.uv[0].z = delay;
    }
}

// A petal: out from under the cube, around its side and back in over its top.
Mesh petalRibbon() {
    const Curve curve = path({{1.0f, 0.0f, -3.4f},
                              {4.5f, 0.9f, -3.6f},
                              {8.6f, 2.4f, -1.6f},
                              {9.8f, 3.0f, 1.8f},
                              {7.4f, 2.2f, 5.0f},
                              {3.4f, 0.7f, 6.2f},
                              {0.8f, 0.0f, 4.8f}},
                             20);
    Mesh mesh = ribbon(curve, 0.55f, 0.05f);
    measureAlong(mesh, 0, curve, 0);
    return mesh;
}

// Branches rising out of the floor around the scene and curling in over it.
Mesh branches() {
    Mesh all;
    for (int i = 0; i < 7; ++i) {
        const float angle = static_cast<float>(i) * 51.4f + 12.0f;
        const Transform turn = rotation({0, 0, 1}, angle);
        const float lean = (i % 2 == 0) ? 1.0f : -1.0f;
        const Curve curve =
            path({turn.point({19.0f, 0.0f, floorHeight - 0.5f}), turn.point({17.5f, 1.5f * lean, 0.0f}),
                  turn.point({14.0f, 3.0f * lean, 5.5f}), turn.point({9.5f, 2.0f * lean, 8.5f}),
                  turn.point({6.5f, -0.5f * lean, 8.0f})},
                 16);
        Mesh branch = rail(curve, 0.16f - 0.01f * static_cast<float>(i), 8);
        if (all.vertices.empty()) {
            all = branch;
            measureAlong(all, 0, curve, static_cast<float>(i));
        } else {
            const std::size_t first = all.vertices.size();
            append(all, branch);
            measureAlong(all, first, curve, static_cast<float>(i));
        }
    }
    return all;
}

void addCameras(Scene& scene) {
    const Vec3 up{0, 0, 1};
    Camera& first = scene.camera("Camera01-camera").xfov(38).znear(0.5f).zfar(250);
    scene.node("Camera01-node").matrix(lookAt({24, -20, 1.5f}, {0, 0, 0.5f}, up)).view(first);
    scene.linear("Camera01-node/matrix")
        .matrixKey(0, lookAt({24, -20, 1.5f}, {0, 0, 0.5f}, up))
        .matrixKey(8, lookAt({14, -12, 4.5f}, {0, 0, 0}, up));

    Camera& orbit = scene.camera("Camera03-camera").xfov(42).znear(0.5f).zfar(250);
    scene.node("Camera03-node").matrix(lookAt({-15, -12, 12}, {0, 0, 0}, up)).view(orbit);
    scene.linear("Camera03-node/matrix")
        .matrixKey(7, lookAt({-15, -12, 12}, {0, 0, 0}, up))
        .matrixKey(15.5f, lookAt({-17, 9, 8}, {0, 0, 0.5f}, up))
        .matrixKey(22, lookAt({10, 15, 15}, {0, 0, 0}, up))
        .matrixKey(30.5f, lookAt({17, -7, 5}, {0, 0, 0.5f}, up));

    Camera& close = scene.camera("Camera05-camera").xfov(46).znear(0.3f).zfar(250);
    scene.node("Camera05-node").matrix(lookAt({7, -6, -3}, {0, 0, 0.8f}, up)).view(close);
    scene.linear("Camera05-node/matrix")
        .matrixKey(14.5f, lookAt({7, -6, -3}, {0, 0, 0.8f}, up))
        .matrixKey(23, lookAt({-5, -8, -2.4f}, {0, 0, 1.2f}, up));

    Camera& wide = scene.camera("Camera04-camera").xfov(44).znear(0.5f).zfar(300);
    scene.node("Camera04-node").matrix(lookAt({10, -10, 2.5f}, {0, 0, 0.5f}, up)).view(wide);
    scene.linear("Camera04-node/matrix")
        .matrixKey(29.5f, lookAt({10, -10, 2.5f}, {0, 0, 0.5f}, up))
        .matrixKey(38, lookAt({25, -25, 10}, {0, 0, 1}, up))
        .matrixKey(47, lookAt({40, -12, 21}, {0, 0, 1.5f}, up));

    // The light: above and to the side, square, just deep enough for the casters.
    Camera& light = scene.camera("Camera02-camera").xfov(58).znear(12).zfar(70);
    scene.node("Camera02-node").matrix(lookAt({12, -10, 30}, {0, 0, -1}, up)).view(light);
}

void addSpheres(Scene& scene, const Geometry& ball, const Material& chrome) {
    struct Orbit {
        const char* id;
        float radius, height, startDegrees, degreesPerSecond;
    };
    const Orbit orbits[3] = {{"sphere1-node", 6.8f, 1.2f, 20, 9},
                             {"sphere02-node", 8.0f, -1.8f, 150, -7},
                             {"sphere03-node", 9.2f, 3.4f, 260, 5}};
    for (const Orbit& o : orbits) {
        scene.node(o.id)
            .rotate({0, 0, 1}, o.startDegrees, "orbit")
            .translate({o.radius, 0, o.height})
            .draw(ball, chrome);
        scene.bezier(std::string(o.id) + "/orbit.ANGLE")
            .key(0, {o.startDegrees}, {o.startDegrees}, {o.startDegrees + o.degreesPerSecond * 16})
            .key(48, {o.startDegrees + o.degreesPerSecond * 48}, {o.startDegrees + o.degreesPerSecond * 32},
                 {o.startDegrees + o.degreesPerSecond * 48});
    }
}

} // namespace

Scene describeScene() {
    Scene scene;
    Effect& ribbonFx = scene.effect("avaaja_ribbon", "avaaja_ribbon.fx");
    Effect& chromeFx = scene.effect("avaaja_chrome", "avaaja_chrome.fx");
    Effect& floorFx = scene.effect("avaaja_floor", "avaaja_floor.fx");
    Effect& branchFx = scene.effect("avaaja_branch", "avaaja_branch.fx");
    ribbonFx.diffuse = {1, 0.5f, 0.2f, 1};
    chromeFx.diffuse = {0.7f, 0.75f, 0.8f, 1};
    floorFx.diffuse = {0.1f, 0.12f, 0.15f, 1};
    branchFx.diffuse = {0.3f, 0.8f, 0.9f, 1};

    // Materials before the nodes that use them.
    const Material& chrome = scene.material("_7_-_Default", chromeFx)
                                 .set("cc4", 0.0f)
                                 .set("cc10", -2.5f)
                                 .texture("CubeTexture", "gradient-palo.png");
    const Material& flow = scene.material("virta1", ribbonFx).set("glow", 1.0f);
    const Material& floorMat = scene.material("tasomatshadow", floorFx)
                                   .set("cc1", -10.0f)
                                   .set("gridAmount", 1.0f)
                                   .set("explcolor", Float4{0.035f, 0.045f, 0.06f, 1})
                                   .texture("ShadowTexture", "gradient-palo.png");
    const Material& discMat = scene.material("kiekko", floorFx)
                                  .set("cc1", -2.0f)
                                  .set("gridAmount", 0.0f)
                                  .set("explcolor", Float4{0.02f, 0.03f, 0.045f, 1});
    const Material& branchMat = scene.material("mathaara", branchFx).set("cc7", 0.0f).set("cd11", 0.0f);

    const Geometry& cube = scene.geometry("tetGenMesh04_cube_1000", shardCube(5, 4.4f));
    const Geometry& band = scene.geometry("tetGenMesh04_cube_nauha1", petalRibbon());
    const Geometry& ball = scene.geometry("Sphere01", sphere(1.05f, 40, 20));
    const Geometry& floor = scene.geometry("Plane09", transformed(plane(220, 220), yUpToZUp));
    const Geometry& disc = scene.geometry("Cylinder01", transformed(cylinder(13.0f, 0.08f, 96), yUpToZUp));
    const Geometry& branchMesh = scene.geometry("haaratursa", branches());

    scene.node("Plane09-node").translate({0, 0, floorHeight}).draw(floor, floorMat);
    scene.node("Cylinder01-node").translate({0, 0, floorHeight + 0.05f}).draw(disc, discMat);
    scene.node("tetGenMesh04_cube_1000-node").translate({0, 0, 0}).draw(cube, chrome);
    addSpheres(scene, ball, chrome);
    scene.node("tetGenMesh04_cube_nauha1-node").translate({0, 0, 0}).draw(band, flow);
    scene.node("haaratursa-node").translate({0, 0, 0}).draw(branchMesh, branchMat);
    addCameras(scene);
    return scene;
}

} // namespace scenes
