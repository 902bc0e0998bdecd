// The corner hall: a dark floor ringed by tall corner walls that a light band climbs, six perforated
// black panels that flash in an eight-beat rhythm, six pedestals for the chrome drops of
// kulmat2_pinta.DAE, and in the middle the rotor: three tilted rings around a cluster of glowing
// shards, turned by the show in eased steps. Six cameras: three for the short flashes, three for the
// long run from 6.5 s to 21.6 s.

#include "scenes/description.h"
#include "scenes/shapes.h"

#include <cmath>
#include <string>

namespace scenes {

namespace {

// Where the show places the rotor; everything is arranged around it.
constexpr Vec3 centre{0.139133f, 3.66031f, 11.733f};

Vec3 aroundCentre(float degrees, float radius, float height) {
    const float a = radians(degrees);
    return {centre.x + radius * std::cos(a), height, centre.z + radius * std::sin(a)};
}

// Every material of the hall's effect sets every parameter, so none inherits another's values.
Material& hallMaterial(Scene& scene, const std::string& id, const Effect& effect, float style, Float4 colour,
                       float glow = 0.0f, float bandHeight = 0.0f) {
    return scene.material(id, effect)
        .set("cc1", 0.0f)
        .set("cc7", glow)
        .set("cc8", bandHeight)
        .set("hi1", 3.0f)
        .set("hi2", 0.0f)
        .set("negvalue", 0.0f)
        .set("style", style)
        .set("basecolor", colour);
}

Material& rotorMaterial(Scene& scene, const std::string& id, const Effect& effect, float style,
                        Float4 colour) {
    return scene.material(id, effect)
        .set("cc1", 0.68f)
        .set("cc7", 0.0f)
        .set("growmax", 0.0f)
        .set("style", style)
        .set("basecolor", colour);
}

// An L of two walls meeting at the corner's origin, opening towards +X and +Z.
Mesh cornerWalls(float length, float height, float thickness) {
    using namespace shapes;
    Mesh walls = transformed(box({length, height, thickness}), translation({length / 2, height / 2, 0}));
    append(walls, transformed(box({thickness, height, length}), translation({0, height / 2, length / 2})));
    return walls;
}

void addCorners(Scene& scene, const Material& wall) {
    const Geometry& tall = scene.geometry("Corner01", cornerWalls(9, 10, 0.5f));
    const Geometry& low = scene.geometry("Corner02", cornerWalls(5, 5.5f, 0.35f));
    for (int i = 0; i < 4; ++i) {
        // The tall corners stand at the four diagonals and open towards the rotor.
        const float diagonal = 45.0f + 90.0f * static_cast<float>(i);
        const Vec3 at = aroundCentre(diagonal, 17, 0);
        scene.node("Corner0" + std::to_string(i + 1) + "-node")
            .translate(at)
            .rotate({0, 1, 0}, -diagonal - 135.0f, "rotateY")
            .draw(tall, wall);
        const Vec3 inner = aroundCentre(diagonal + 45.0f, 12, 0);
        scene.node("Corner1" + std::to_string(i + 1) + "-node")
            .translate(inner)
            .rotate({0, 1, 0}, -diagonal - 180.0f, "rotateY")
            .draw(low, wall);
    }
}

void addPanels(Scene& scene, const Effect& hall) {
    using namespace shapes;
    constexpr float panelHeights[6] = {6.0f, 6.6f, 7.2f, 7.5f, 6.9f, 6.3f};
    for (int i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i + 1);
        // One geometry per panel, each of its own height: a skyline rising to the middle.
        const float height = panelHeights[i];
        const Geometry& panel = scene.geometry("Panel0" + n, box({2.2f, height, 0.25f}));
        const Material& black =
            hallMaterial(scene, "juustomusta" + n, hall, 2, Float4{0.02f, 0.02f, 0.025f, 1});
        // Left to right 1 … 6: the script's delays make each stroke spread from the middle outwards.
        const float x = centre.x + (static_cast<float>(i) - 2.5f) * 2.6f;
        scene.node("Panel0" + n + "-node")
            .translate({x, 0.3f + height / 2, centre.z - 10.5f})
            .draw(panel, black);
    }
}

void addPedestals(Scene& scene, const Material& wall) {
    using namespace shapes;
    const Geometry& pedestal = scene.geometry("Box01", chamferedBox({1.5f, 1.8f, 1.5f}, 0.12f, 2));
    for (int i = 0; i < 6; ++i) {
        const float angle = 30.0f + 60.0f * static_cast<float>(i);
        scene.node("Box0" + std::to_string(i + 1) + "-node")
            .translate(aroundCentre(angle, 6.5f, 0.9f))
            .rotate({0, 1, 0}, -angle, "rotateY")
            .draw(pedestal, wall);
    }
}

void addRotor(Scene& scene, const Effect& rotorEffect) {
    using namespace shapes;
    const Material& metal =
        rotorMaterial(scene, "_5_-_Default", rotorEffect, 0, Float4{0.85f, 0.8f, 0.75f, 1});
    const Material& inside =
        rotorMaterial(scene, "otusmatinside", rotorEffect, 1, Float4{1, 0.42f, 0.12f, 1});
    const Geometry& ring = scene.geometry("Ring01", torus(2.9f, 0.14f, 48, 8));
    const Geometry& innerRing = scene.geometry("Ring02", torus(2.2f, 0.1f, 40, 6));
    const Geometry& shards = scene.geometry("Shards01", tetrahedra(54, 22, 0.55f, 1.3f));

    Node& rotor = scene.node("Dummy01-node").translate(centre);
    rotor.child("Ring01-node").rotate({1, 0, 0}, 72, "tilt").rotate({0, 0, 1}, 0, "spin").draw(ring, metal);
    rotor.child("Ring02-node").rotate({0, 0, 1}, 58, "tilt").rotate({1, 0, 0}, 0, "spin").draw(ring, metal);
    rotor.child("Ring03-node")
        .rotate({1, 0, 1}, -40, "tilt")
        .rotate({0, 1, 0}, 0, "spin")
        .draw(innerRing, inside);
    rotor.child("Shards01-node").rotate({0, 1, 0}, 0, "spin").draw(shards, inside);

    scene.bezier("Ring01-node/spin.ANGLE").key(0, {0}).key(22, {-300});
    scene.bezier("Ring02-node/spin.ANGLE").key(0, {0}).key(22, {240});
    scene.bezier("Ring03-node/spin.ANGLE").key(0, {0}).key(22, {420});
    scene.bezier("Shards01-node/spin.ANGLE").key(0, {0}).key(22, {-160});
}

// A camera flying through the given poses at the given seconds, each pose looking at its target.
struct Pose {
    float time;
    Vec3 eye;
    Vec3 target;
};

void addCamera(Scene& scene, const std::string& name, float fov, std::initializer_list<Pose> poses) {
    Camera& camera = scene.camera(name + "-camera").xfov(fov).znear(0.1f).zfar(200);
    const Pose& first = *poses.begin();
    scene.node(name + "-node").matrix(lookAt(first.eye, first.target)).view(camera);
    Animation& flight = scene.linear(name + "-node/matrix");
    for (const Pose& pose : poses)
        flight.matrixKey(pose.time, lookAt(pose.eye, pose.target));
}

// A pose on a circle around the rotor.
Pose orbit(float time, float degrees, float radius, float height, float targetHeight) {
    return {time, aroundCentre(degrees, radius, height), {centre.x, targetHeight, centre.z}};
}

void addCameras(Scene& scene) {
    const Vec3 rotorAt = centre;
    addCamera(scene, "Camera02", 48,
              {{0.0f, {centre.x + 4.2f, 2.4f, centre.z + 5.2f}, rotorAt},
               {0.95f, {centre.x + 3.0f, 2.9f, centre.z + 4.4f}, rotorAt}});
    addCamera(scene, "Camera03", 52,
              {{1.85f, {centre.x - 9.5f, 0.7f, centre.z + 5.5f}, {centre.x + 2, 2.2f, centre.z - 1}},
               {2.85f, {centre.x - 8.0f, 1.0f, centre.z + 7.5f}, {centre.x + 2, 2.6f, centre.z - 1}}});
    addCamera(scene, "Camera06", 46,
              {{3.7f, {centre.x + 3.5f, 4.6f, centre.z - 2.5f}, {centre.x - 1.0f, 3.8f, centre.z - 10.5f}},
               {4.7f, {centre.x + 1.0f, 4.2f, centre.z - 3.5f}, {centre.x - 1.5f, 3.8f, centre.z - 10.5f}}});
    // The long shot: a high orbit while the band climbs, and later a low one rising. The inner
    // corners reach in to radius 9.2 and stand 5.5 high: orbits stay above them or inside.
    addCamera(scene, "Camera01", 50,
              {orbit(6.5f, 112, 11, 7.0f, 3.0f), orbit(7.75f, 100, 10.8f, 6.6f, 3.1f),
               orbit(9.0f, 88, 10.6f, 6.2f, 3.2f), orbit(10.4f, 76, 10.4f, 5.9f, 3.3f),
               orbit(17.7f, 248, 8.4f, 2.6f, 3.6f), orbit(19.0f, 236, 8.6f, 3.4f, 3.6f),
               orbit(20.3f, 222, 8.7f, 4.4f, 3.6f), orbit(21.7f, 208, 8.8f, 5.6f, 3.5f)});
    // A crane between two pedestals, low to high, watching the band rise.
    addCamera(scene, "Camera04", 56,
              {orbit(10.2f, 140, 8.6f, 1.0f, 4.0f), orbit(11.5f, 134, 8.4f, 2.2f, 4.2f),
               orbit(12.8f, 127, 8.2f, 3.4f, 4.4f), orbit(14.1f, 120, 8.0f, 4.6f, 4.6f)});
    // Close on the drops, the rotor behind them.
    addCamera(scene, "Camera05", 44,
              {{14.0f, aroundCentre(78, 8.7f, 2.2f), aroundCentre(90, 6.5f, 1.8f)},
               {15.3f, aroundCentre(98, 8.6f, 2.4f), aroundCentre(110, 6.5f, 1.9f)},
               {16.6f, aroundCentre(122, 8.6f, 2.7f), aroundCentre(135, 6.5f, 2.0f)},
               {17.9f, aroundCentre(146, 8.6f, 3.0f), aroundCentre(150, 6.5f, 2.1f)}});
}

} // namespace

Scene describeScene() {
    using namespace shapes;
    Scene scene;
    Effect& hall = scene.effect("kulmat_hall", "kulmat_hall.fx");
    hall.diffuse = {0.2f, 0.2f, 0.22f, 1};
    Effect& rotorEffect = scene.effect("kulmat_rotor", "kulmat_rotor.fx");
    rotorEffect.diffuse = {1, 0.5f, 0.2f, 1};

    const Material& floor = hallMaterial(scene, "_0_-_Default", hall, 0, Float4{0.05f, 0.055f, 0.065f, 1});
    const Material& wall =
        hallMaterial(scene, "_1_-_Default1", hall, 1, Float4{0.2f, 0.2f, 0.21f, 1}, 0.5f, 5);

    const Geometry& floorMesh = scene.geometry("Plane01", plane(70, 70, 8, 8));
    scene.node("Plane01-node").translate({centre.x, 0, centre.z}).draw(floorMesh, floor);
    addCorners(scene, wall);
    addPanels(scene, hall);
    addPedestals(scene, wall);
    addRotor(scene, rotorEffect);
    // The drops are drawn from kulmat2_pinta.DAE; this copy stays hidden.
    scene.node("pinta-node").translate({centre.x, 2.5f, centre.z});
    addCameras(scene);
    return scene;
}

} // namespace scenes
