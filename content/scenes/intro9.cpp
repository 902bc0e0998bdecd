// The opening scene: a gyroscope of glowing arcs around the title, standing over a dark floor with a
// faint grid. The outer arcs draw themselves from their start, the inner bands pulse, the side arches
// rise at the edges; three cameras fly in turn: around the sculpture, up to the title, and away.
// Texture set 1 of every arc holds the fraction of its length, which its effect reveals to the beat.

#include "scenes/description.h"
#include "scenes/shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace scenes {

namespace {

using namespace shapes;

// The fraction along an arc in the XZ plane of the given angles (degrees from +X towards +Z).
Mesh alongArc(Mesh mesh, float fromDegrees, float toDegrees) {
    const float span = toDegrees - fromDegrees;
    addSecondUvSet(mesh, [=](const Vertex& v) {
        float angle = std::atan2(v.position.z, v.position.x) / pi * 180.0f - fromDegrees;
        angle = std::fmod(angle + 720.0f, 360.0f);
        if (angle > span + (360.0f - span) / 2)
            angle -= 360.0f; // just before the start
        return Vec3{std::clamp(angle / span, 0.0f, 1.0f), 0, 0};
    });
    return mesh;
}

Mesh railArc(float radius, float fromDegrees, float toDegrees, float thickness) {
    return alongArc(rail(arc(radius, fromDegrees, toDegrees, 120), thickness, 8), fromDegrees, toDegrees);
}

Mesh bandArc(float radius, float fromDegrees, float toDegrees, float width) {
    return alongArc(ribbon(arc(radius, fromDegrees, toDegrees, 120), width, 0.06f), fromDegrees, toDegrees);
}

// Text centred on the origin in the XY plane, facing +Z.
Mesh centredText(const char* characters, float height, float depth, float stroke) {
    Mesh mesh = text(characters, height, depth, stroke);
    float low = 1e9f, high = -1e9f;
    for (const Vertex& v : mesh.vertices) {
        low = std::min(low, v.position.x);
        high = std::max(high, v.position.x);
    }
    return transformed(mesh, translation({-(low + high) / 2, -height / 2, 0}));
}

// A camera flight as whole-matrix keys every half second along eye(s) looking at target(s), s from
// 0 to 1 over [from, to] seconds.
void flight(Scene& scene, const std::string& node, float from, float to,
            const std::function<Vec3(float)>& eye, const std::function<Vec3(float)>& target) {
    Animation& keys = scene.linear(node + "/matrix");
    const int count = static_cast<int>((to - from) * 2);
    for (int i = 0; i <= count; ++i) {
        const float s = static_cast<float>(i) / static_cast<float>(count);
        keys.matrixKey(from + (to - from) * s, lookAt(eye(s), target(s)));
    }
}

Vec3 orbit(float degrees, float radius, float height) {
    return {radius * std::cos(radians(degrees)), height, radius * std::sin(radians(degrees))};
}

float smooth(float s) {
    return s * s * (3 - 2 * s);
}

void arcs(Scene& scene, const Material& outer, const Material& inner, const Material& side) {
    Node& gyro = scene.node("kaaret-node").translate({0, 0.4f, 0}).rotate({0, 1, 0}, 0, "rotateY");
    struct Ring {
        float radius, from, to, tiltX, tiltZ;
    };
    const Ring outerRings[] = {{8.0f, 0, 250, 12, 0}, {9.4f, 40, 300, -20, 18}, {10.8f, 90, 330, 6, -28}};
    for (int i = 0; i < 3; ++i) {
        const Ring& r = outerRings[i];
        const std::string id = "kaari0" + std::to_string(i + 1);
        const Geometry& g = scene.geometry(id, railArc(r.radius, r.from, r.to, 0.09f));
        gyro.child(id + "-node")
            .rotate({0, 0, 1}, r.tiltZ, "rotateZ")
            .rotate({1, 0, 0}, r.tiltX, "rotateX")
            .draw(g, outer);
    }
    Node& core = gyro.child("kaarisydan-node").rotate({1, 0, 0}, 20, "rotateX");
    const Ring innerRings[] = {{3.9f, 0, 300, 0, 0}, {5.0f, 150, 420, 0, 70}};
    for (int i = 0; i < 2; ++i) {
        const Ring& r = innerRings[i];
        const std::string id = "kaari1" + std::to_string(i + 1);
        const Geometry& g = scene.geometry(id, bandArc(r.radius, r.from, r.to, 0.45f));
        core.child(id + "-node").rotate({0, 0, 1}, r.tiltZ, "rotateZ").draw(g, inner);
    }
    // Two arches standing upright at the sides, opening towards the title.
    const Geometry& arch = scene.geometry("sivukaari", railArc(7.0f, 0, 180, 0.16f));
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -17.0f : 17.0f;
        scene.node("sivukaari0" + std::to_string(i + 1) + "-node")
            .translate({x, -6, -4})
            .rotate({0, 1, 0}, i == 0 ? 70.0f : -70.0f, "rotateY")
            .rotate({1, 0, 0}, -90, "rotateX")
            .draw(arch, side);
    }
}

void planes(Scene& scene, const Material& floorMat) {
    const Geometry& floor = scene.geometry("Plane01", plane(240, 240, 4, 4));
    scene.node("Plane01-node").translate({0, -6, 0}).draw(floor, floorMat);
    // Tall dark panels in a loose ring behind the sculpture.
    const Geometry& panel = scene.geometry("Plane02", plane(5, 22));
    for (int n = 2; n <= 6; ++n) {
        char id[16];
        std::snprintf(id, sizeof id, "Plane%02d-node", n);
        const float angle = -150.0f + 30.0f * static_cast<float>(n - 2);
        scene.node(id)
            .translate(orbit(angle, 30, 5))
            .rotate({0, 1, 0}, -90 - angle, "rotateY")
            .rotate({1, 0, 0}, 90, "rotateX")
            .draw(panel, floorMat);
    }
    // Guides of the layout that the show keeps hidden.
    const Geometry& guide = scene.geometry("Plane07", plane(2, 2));
    for (int n = 7; n <= 33; ++n) {
        char id[16];
        std::snprintf(id, sizeof id, "Plane%02d-node", n);
        scene.node(id).translate(orbit(13.0f * static_cast<float>(n), 6, -2)).draw(guide, floorMat);
    }
}

void cameras(Scene& scene) {
    Camera& around = scene.camera("Camera01-camera").xfov(48).znear(0.1f).zfar(400);
    Camera& title = scene.camera("Camera02-camera").xfov(30).znear(0.1f).zfar(400);
    Camera& away = scene.camera("Camera04-camera").xfov(52).znear(0.1f).zfar(400);
    scene.node("Camera01-node").matrix(lookAt(orbit(-60, 19, 0.5f), {0, 0.4f, 0})).view(around);
    scene.node("Camera02-node").matrix(lookAt({2.5f, 0.3f, 16}, {0, 0.3f, 0})).view(title);
    scene.node("Camera04-node").matrix(lookAt(orbit(60, 15, 3), {0, 0, 0})).view(away);
    // Local beats 0-32 are 0-15 s, 32-48 are 15-22.5 s, and 48-64 run from 22.5 s to 29.8 s.
    flight(
        scene, "Camera01-node", 0, 15,
        [](float s) { return orbit(-60 + 115 * smooth(s), 19 - 6 * s, 0.5f + 3.5f * s); },
        [](float s) {
            return Vec3{0, 0.4f - 0.4f * s, 0};
        });
    flight(
        scene, "Camera02-node", 15, 22.5f,
        [](float s) {
            return Vec3{2.5f - 3.3f * s, 0.3f + 0.4f * s, 16 - 4.5f * smooth(s)};
        },
        [](float) {
            return Vec3{0, 0.3f, 0};
        });
    flight(
        scene, "Camera04-node", 22.5f, 30,
        [](float s) { return orbit(60 + 50 * s, 15 + 12 * smooth(s), 3 + 8 * s); },
        [](float s) {
            return Vec3{0, -1.5f * s, 0};
        });
}

} // namespace

Scene describeScene() {
    Scene scene;
    Effect& arcFx = scene.effect("kaarifx", "intro_arc.fx");
    Effect& textFx = scene.effect("tekstifx", "intro_text.fx");
    Effect& surfaceFx = scene.effect("pintafx", "intro_surface.fx");
    arcFx.diffuse = {0.3f, 0.8f, 1, 1};
    textFx.diffuse = {1, 0.95f, 0.9f, 1};
    surfaceFx.diffuse = {0.06f, 0.07f, 0.09f, 1};

    // An arc's glow ("cc10") and turn ("cc2") as the show finds them before its first frame.
    auto arcMaterial = [&](const char* id, float glow, float turn, Float4 colour) -> Material& {
        return scene.material(id, arcFx).set("cc10", glow).set("cc2", turn).set("explcolor", colour);
    };
    Material& outer = arcMaterial("kaarimat2", -8.0f, 85.0f, {0.25f, 0.75f, 1.0f, 1});
    Material& inner = arcMaterial("kaarimat3", 9.0f, 58.0f, {1.0f, 0.55f, 0.18f, 1});
    Material& side = arcMaterial("kaarimat3_sivu", -8.0f, 0.0f, {1.0f, 0.42f, 0.12f, 1});
    Material& title = scene.material("mattekstiposs_dorn", textFx)
                          .set("cc7", 0.0f)
                          .set("cc5", 0.0f)
                          .set("cc4", -2.1f)
                          .set("explcolor", Float4{1.0f, 0.93f, 0.85f, 1});
    Material& surface = scene.material("pintamat", surfaceFx)
                            .set("explcolor", Float4{0.05f, 0.06f, 0.08f, 1})
                            .set("gridSpacing", 4.0f);

    arcs(scene, outer, inner, side);
    const Geometry& word = scene.geometry("teksti01", centredText("VOSTRA", 1.3f, 0.3f, 0.2f));
    const Geometry& byline = scene.geometry("teksti02", centredText("BY OSTRELIN", 0.42f, 0.12f, 0.07f));
    scene.node("teksti01-node").translate({0, 0.65f, 0}).draw(word, title);
    scene.node("teksti02-node").translate({0, -0.55f, 0}).draw(byline, title);
    planes(scene, surface);
    cameras(scene);

    // The gyroscope turns a quarter over the scene and its core tilts against it.
    scene.bezier("kaaret-node/rotateY.ANGLE").key(0, {0}).key(30, {95});
    scene.bezier("kaarisydan-node/rotateX.ANGLE").key(0, {20}).key(15, {-25}).key(30, {35});
    return scene;
}

} // namespace scenes
