// The bird scene's main document: a night courtyard where a chrome ball circles a banded column,
// trailing a swarm of glowing shards it reflects. Twelve tilted rings turn around the column and are
// revealed from the ground up as the part builds; one camera orbits the whole for the part.

#include "scenes/description.h"
#include "scenes/shapes.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace scenes {

namespace {

constexpr float animationEnd = 27.0f; // seconds: the part samples its animation up to about 25 s
constexpr float keyStep = 0.5f;
constexpr int ringCount = 12;
constexpr int pinnCount = 13;
constexpr int shardCount = 16;

std::string numbered(const char* prefix, int n, const char* suffix) {
    char id[64];
    std::snprintf(id, sizeof id, "%s%02d%s", prefix, n, suffix);
    return id;
}

// Where the ball is: circling the column, rising and dipping.
Vec3 ballPosition(float seconds) {
    const float angle = 0.6f + seconds * 0.42f;
    const float radius = 5.8f + 0.9f * std::sin(seconds * 0.31f);
    return {radius * std::cos(angle), 5.5f + 2.8f * std::sin(seconds * 0.67f), radius * std::sin(angle)};
}

// The camera's orbit: a slow push in, a sweep round, then a climb for the last bars.
Vec3 cameraEye(float seconds) {
    const float angle = -0.9f + seconds * 0.13f;
    const float radius = 21.0f - 4.0f * std::sin(seconds * 0.21f);
    const float height = 3.2f + 7.0f * (0.5f - 0.5f * std::cos(seconds * 0.24f));
    return {radius * std::cos(angle), height, radius * std::sin(angle)};
}

// Between the column and the ball, so that the column stands off the centre of the picture.
Vec3 cameraTarget(float seconds) {
    const Vec3 column{0.0f, 6.5f + 1.5f * std::sin(seconds * 0.17f), 0.0f};
    return column + (ballPosition(seconds) - column) * 0.45f;
}

// The ring profile: a vase swelling out of the ground and closing in at the top.
float ringRadius(int i) {
    const float y = static_cast<float>(i) / static_cast<float>(ringCount - 1);
    return 2.3f + 2.4f * std::sin(pi * (0.15f + 0.75f * y));
}

Mesh shardSwarm() {
    const Mesh shard = shapes::tetrahedra(7, 1, 0.45f, 0.0f);
    std::vector<Transform> placements;
    for (int i = 0; i < shardCount; ++i) {
        const float angle = static_cast<float>(i) * 2.0f * pi / shardCount;
        const float radius = 2.4f + 0.5f * std::sin(static_cast<float>(i) * 2.3f);
        const Vec3 at{radius * std::cos(angle), 0.7f * std::sin(static_cast<float>(i) * 1.7f),
                      radius * std::sin(angle)};
        placements.push_back(
            compose(rotation({0.3f, 1.0f, 0.5f}, static_cast<float>(i) * 47.0f), translation(at)));
    }
    return shapes::instances(shard, placements);
}

void addCamera(Scene& scene) {
    Camera& camera = scene.camera("Camera02-camera").xfov(42).znear(0.5f).zfar(700);
    scene.node("Camera02-node").matrix(lookAt(cameraEye(0), cameraTarget(0))).view(camera);
    Animation& flight = scene.linear("Camera02-node/matrix");
    for (float s = 0; s <= animationEnd; s += keyStep)
        flight.matrixKey(s, lookAt(cameraEye(s), cameraTarget(s)));
}

void addBall(Scene& scene, const Material& chrome, const Material& ember) {
    const Geometry& ball = scene.geometry("tennis", shapes::sphere(1.3f, 40, 20));
    const Geometry& shards = scene.geometry("Shards01", shardSwarm());
    Node& ballNode = scene.node("tennis-node").translate(ballPosition(0)).draw(ball, chrome);
    ballNode.child("Shards01-node").rotate({0.2f, 1.0f, 0.1f}, 0, "spin").draw(shards, ember);
    Animation& path = scene.linear("tennis-node/translate");
    for (float s = 0; s <= animationEnd; s += keyStep) {
        const Vec3 p = ballPosition(s);
        path.key(s, {p.x, p.y, p.z});
    }
    scene.bezier("Shards01-node/spin.ANGLE").key(0, {0}).key(animationEnd, {-1400});
}

void addRings(Scene& scene, const Material& rings) {
    for (int i = 0; i < ringCount; ++i) {
        const std::string name = numbered("Ring", i + 1, "");
        const Geometry& ring = scene.geometry(name, shapes::torus(ringRadius(i), 0.16f, 48, 8));
        const float tilt = 9.0f + 6.0f * std::sin(static_cast<float>(i) * 1.3f);
        scene.node(name + "-node")
            .translate({0, 1.0f + 1.3f * static_cast<float>(i), 0})
            .rotate({0, 1, 0}, 0, "turn")
            .rotate({1, 0, 0.3f}, tilt, "tilt")
            .draw(ring, rings);
        const float turns = (i % 2 == 0 ? 1.0f : -1.0f) * (160.0f + 25.0f * static_cast<float>(i));
        scene.bezier(name + "-node/turn.ANGLE").key(0, {0}).key(animationEnd, {turns});
    }
}

// Markers of the ring's anchor points: the part keeps them hidden.
void addPinns(Scene& scene, const Material& ember) {
    const Geometry& pin = scene.geometry("pinn", shapes::box({0.2f, 0.6f, 0.2f}));
    for (int i = 0; i < pinnCount; ++i) {
        const std::string id = i == 0 ? "pinn-node" : numbered("pinn", i, "-node");
        const float angle = static_cast<float>(i) * 2.0f * pi / pinnCount;
        scene.node(id).translate({9.0f * std::cos(angle), 0.3f, 9.0f * std::sin(angle)}).draw(pin, ember);
    }
}

} // namespace

Scene describeScene() {
    using namespace shapes;
    Scene scene;
    Effect& surface = scene.effect("otus_surface", "otus_surface.fx");
    surface.diffuse = {0.3f, 0.3f, 0.35f, 1};

    Material& sky = scene.material("otustaivas", surface).set("look", 5.0f);
    Material& ground = scene.material("_7_-_Default", surface)
                           .set("look", 0.0f)
                           .set("baseColour", Float4{0.16f, 0.15f, 0.17f, 1})
                           .texture("ReflTexture", "gradient-palo.png");
    Material& chrome = scene.material("_8_-_Default", surface)
                           .set("look", 1.0f)
                           .set("baseColour", Float4{0.9f, 0.92f, 1.0f, 1})
                           .texture("CubeTexture", "gradient-palo.png");
    Material& column = scene.material("otusmat", surface)
                           .set("look", 2.0f)
                           .set("baseColour", Float4{0.55f, 0.5f, 0.46f, 1})
                           .set("cd7", 1.0f)
                           .set("cd9", 4.0f);
    Material& rings = scene.material("otusmatkatko", surface)
                          .set("look", 3.0f)
                          .set("baseColour", Float4{0.75f, 0.62f, 0.5f, 1})
                          .set("cd7", 0.0f)
                          .set("cd9", 2.0f)
                          .set("cd11", 14.0f)
                          .set("cd10", -20.0f);
    Material& ember = scene.material("otushiillos", surface)
                          .set("look", 4.0f)
                          .set("baseColour", Float4{1.0f, 0.52f, 0.22f, 1});

    scene.node("taivvass2-node").draw(scene.geometry("taivvass2", flipped(sphere(520, 32, 16))), sky);
    scene.node("Plane01-node").draw(scene.geometry("Plane01", plane(900, 900, 8, 8)), ground);
    scene.node("Column01-node")
        .translate({0, 8, 0})
        .draw(scene.geometry("Column01", cylinder(1.1f, 16, 40, 8)), column);
    scene.node("Cap01-node")
        .translate({0, 16.4f, 0})
        .draw(scene.geometry("Cap01", sphere(1.4f, 32, 12)), chrome);
    addRings(scene, rings);
    addBall(scene, chrome, ember);
    addPinns(scene, ember);
    addCamera(scene);
    return scene;
}

} // namespace scenes
