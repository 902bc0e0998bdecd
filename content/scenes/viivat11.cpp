// The closing part's main scene, above the instance grid: a spire with a ring of floating stones,
// five glowing lines winding round it, two fans of firing lines, five ramps spiralling down to the
// grid, two slides and the signs of the titles. Every line-like surface carries its length
// coordinate s (0 … 1) in TEXCOORD0.z, by which the script reveals it and sweeps pulses along it.

#include "scenes/description.h"
#include "scenes/shapes.h"

#include <cmath>
#include <string>
#include <vector>

namespace scenes {

namespace {

using namespace shapes;

// Each vertex gets the length fraction of the nearest sample of the curve it was swept along.
Mesh alongCurve(Mesh mesh, const Curve& curve) {
    // The last frame's distance is taken as the whole length, so the curve must hold at least one
    // frame: back() on an empty vector is undefined.
    const float total = curve.frames.back().distance;
    for (Vertex& v : mesh.vertices) {
        float best = 1e30f;
        for (const CurveFrame& f : curve.frames) {
            Vec3 d = v.position - f.position;
            // A full search over the frames for each vertex, so the cost is vertices × frames. On
            // a tie the strict comparison keeps the earlier frame, which has the smaller s.
            if (dot(d, d) < best) {
                best = dot(d, d);
                // The fraction is a frame's own value, not interpolated between frames, so s
                // advances in steps as fine as the curve's sampling. A curve of no length gets 0
                // instead of a division by zero.
                v.uv[0].z = total > 0 ? f.distance / total : 0.0f;
            }
        }
    }
    return mesh;
}

Mesh railAlong(const Curve& curve, float radius, int sides) {
    return alongCurve(rail(curve, radius, sides), curve);
}

Mesh ribbonAlong(const Curve& curve, float width, float thickness) {
    return alongCurve(ribbon(curve, width, thickness), curve);
}

// Angle 0 lies on +X and 90 on +Z, so polar(52, 90, y) is (0, y, 52).
Vec3 polar(float radius, float degrees, float y) {
    return {radius * std::cos(radians(degrees)), y, radius * std::sin(radians(degrees))};
}

// A helix round the Y axis from (r0, y0) to (r1, y1) over `turnDegrees`, starting at `fromDegrees`.
Curve helix(float r0, float r1, float y0, float y1, float fromDegrees, float turnDegrees, int points) {
    std::vector<Vec3> p;
    for (int k = 0; k <= points; ++k) {
        // The loop includes k = points, so f reaches exactly 0 and 1 and there are points + 1
        // control points; points must be above zero. A slide turning 720 degrees over 16 points
        // has one every 45 degrees.
        float f = static_cast<float>(k) / static_cast<float>(points);
        p.push_back(polar(r0 + (r1 - r0) * f, fromDegrees + turnDegrees * f, y0 + (y1 - y0) * f));
    }
    return path(p, 8);
}

Curve straight(Vec3 from, Vec3 to) {
    return path({from, from + (to - from) * 0.5f, to}, 6);
}

// Straight rails fanning out from the spire: s runs outwards along each.
Mesh fan(int count, float fromDegrees, float y0, float y1, float r0, float r1, float radius) {
    Mesh all;
    for (int k = 0; k < count; ++k) {
        float a = fromDegrees + 360.0f * static_cast<float>(k) / static_cast<float>(count);
        // Each rail is given its s before it is merged, so every rail of the fan runs from 0 to 1
        // by itself and one threshold reveals them all together.
        append(all, railAlong(straight(polar(r0, a, y0), polar(r1, a, y1)), radius, 6));
    }
    return all;
}

// Text centred on the origin of its node, reading along +X and facing +Z.
Mesh centredText(const char* words, float height) {
    Mesh m = text(words, height, height * 0.18f, height * 0.14f);
    // The width is measured from the finished mesh. With no vertices the two start values cancel
    // to a shift of zero.
    float lo = 1e30f, hi = -1e30f;
    for (const Vertex& v : m.vertices) {
        lo = std::fmin(lo, v.position.x);
        hi = std::fmax(hi, v.position.x);
    }
    // Across, the measured middle moves to x = 0: bounds of 0.5 and 30.5 give a shift of −15.5.
    // Upwards, the shift is half the nominal height, whatever letters the text has.
    return transformed(m, translation({-(lo + hi) * 0.5f, -height * 0.5f, 0}));
}

// A spire of turned cubes, narrowing upwards from y = −10.
Mesh spire() {
    Mesh cube = chamferedBox({1, 1, 1}, 0.12f, 2);
    std::vector<Transform> stack;
    float y = -10;
    for (int k = 0; k < 7; ++k) {
        // The edges run 14, 12.4, 10.8 and so on down to 4.4; with this step a tenth cube would
        // already have a negative size.
        float size = 14.0f - 1.6f * static_cast<float>(k);
        // Scale and turn come before the translation, so each cube turns about its own axis and
        // its base rests at y.
        stack.push_back(compose(compose(scaling({size, size, size}), rotation({0, 1, 0}, 17.0f * k)),
                                translation({0, y + size * 0.5f, 0})));
        // Advancing by less than the full edge sinks each cube into the one below, so the turned
        // corners leave no gap. The first spans −10 to 4 and the second starts at 2.88.
        y += size * 0.92f;
    }
    return instances(cube, stack);
}

// How one material of the line effect looks. The effect keeps a parameter's value from one material
// to the next, so every material sets every parameter.
struct Look {
    Float4 colour;
    float runningLight = 0;
    float revealScale = 1, revealOffset = 0; // r = s × scale + offset, shown up to cd11
    float pulseScale = 1, pulseOffset = 0;   // q = s × scale + offset, glowing at cc8
    // With these defaults a surface is fully visible and has no pulse: r and q stay within 0 … 1,
    // far below cd11 and far above cc8.
    float cd11 = 100, cd10 = -1, cc8 = -100, cc4 = 7, cc7 = 1;
};

// Line materials get their "objectid" from the part; the others set it to −1 (no hue shift).
const Material& lookMaterial(Scene& scene, const std::string& id, const Effect& fx, const Look& look,
                             bool lineId = false) {
    Material& m = scene.material(id, fx)
                      .set("explcolor", look.colour)
                      .set("runningLight", look.runningLight)
                      .set("revealScale", look.revealScale)
                      .set("revealOffset", look.revealOffset)
                      .set("pulseScale", look.pulseScale)
                      .set("pulseOffset", look.pulseOffset)
                      .set("cd11", look.cd11)
                      .set("cd10", look.cd10)
                      .set("cc8", look.cc8)
                      .set("cc4", look.cc4)
                      .set("cc7", look.cc7);
    // Without this, a material used after a line would keep that line's id, because the effect
    // carries values over.
    if (!lineId)
        m.set("objectid", -1.0f);
    return m;
}

// Non-owning pointers to materials held by the scene, which must keep their addresses while
// further materials are added.
struct Materials {
    const Material* lines[5];
    const Material* firing;
    const Material* firing2;
    const Material* ramps[5];
    const Material* slide;
    const Material* qesk;
    const Material* dorn;
    const Material* zor;
    const Material* bar;
    const Material* stone;
    const Material* spire;
};

Materials addMaterials(Scene& scene, const Effect& fx) {
    // Starts with null pointers, and the code below fills every one. A new member needs its own
    // assignment here before anything draws with it.
    Materials m{};
    const Float4 lineColours[5] = {{0.35f, 0.75f, 1.0f, 0.35f},
                                   {0.5f, 0.9f, 0.95f, 0.3f},
                                   {0.95f, 0.55f, 0.3f, 0.35f},
                                   {0.75f, 0.6f, 1.0f, 0.3f},
                                   {1.0f, 0.85f, 0.55f, 0.3f}};
    for (int k = 0; k < 5; ++k) {
        Look line{lineColours[k]};
        line.runningLight = 2.0f;
        m.lines[k] = &lookMaterial(scene, "matline0" + std::to_string(5 + k), fx, line, true);
    }
    Look firing{{1.0f, 0.45f, 0.15f, 0.15f}};
    firing.revealScale = 3.0f;
    firing.revealOffset = -2.0f;
    firing.pulseScale = 0.55f;
    firing.pulseOffset = -0.4f;
    // Solving r = 3s − 2 for this value gives s = 0.1875, so the rails start out shown only near
    // the spire. The pulse value below gives s = −0.125, just before their inner end.
    firing.cd11 = -1.4375f;
    firing.cc8 = -0.46875f;
    m.firing = &lookMaterial(scene, "tulitusmat", fx, firing);
    // Copied once firing is complete, so the pulse scale and offset carry over; changing them
    // above changes both fans.
    Look firing2 = firing;
    firing2.colour = {0.3f, 0.7f, 1.0f, 0.15f};
    firing2.revealScale = 2.0f;
    firing2.revealOffset = 0.0f;
    // Here r = 2s never falls below 0, so a negative limit leaves the whole fan hidden until the
    // script raises it.
    firing2.cd11 = -1.8333f;
    firing2.cd10 = -0.92f;
    firing2.cc8 = 0.0f;
    m.firing2 = &lookMaterial(scene, "tulitusmat2", fx, firing2);
    const char* ramps[5] = {"matluiskat", "matluiskat2", "matluiskat3", "matluiskatsisus",
                            "matluiskatsisus2"};
    for (int k = 0; k < 5; ++k) {
        Look ramp{{0.55f + 0.1f * k, 0.5f, 0.9f - 0.1f * k, 0.08f}};
        ramp.revealScale = 9.0f;
        ramp.revealOffset = -8.0f;
        ramp.pulseScale = 5.0f;
        ramp.pulseOffset = -4.0f;
        // r = 9s − 8 runs from −8 to 1 and q = 5s − 4 from −4 to 1, so both start values sit at s
        // = 0, the top of the ramp. Raising them moves the edge and the pulse downwards.
        ramp.cd11 = -8.0f;
        ramp.cc8 = -4.0f;
        ramp.cc4 = 2.5f;
        m.ramps[k] = &lookMaterial(scene, ramps[k], fx, ramp);
    }
    Look slide{{0.9f, 0.95f, 1.0f, 0.2f}};
    slide.revealScale = 7.0f;
    slide.revealOffset = 2.0f;
    // The negative scale reverses the pulse: q falls from 0.68 at s = 0 to −2.779 at s = 1, so cc8
    // must decrease to send it along the slide, while cd11 rises from 2 to 9 to reveal it.
    slide.pulseScale = -3.459f;
    slide.pulseOffset = 0.68f;
    slide.cd11 = 2.0f;
    slide.cd10 = -10.04f;
    slide.cc8 = 0.68f;
    slide.cc4 = 3.0f;
    m.slide = &lookMaterial(scene, "matliru1", fx, slide);
    // One look under three ids, so that each sign can be faded or lit separately.
    const Look sign{{0.95f, 0.93f, 0.88f, 0.35f}};
    m.qesk = &lookMaterial(scene, "mattekstiposs_qesk", fx, sign);
    m.dorn = &lookMaterial(scene, "mattekstiposs_dorn", fx, sign);
    m.zor = &lookMaterial(scene, "mattekstiposs_zor", fx, sign);
    m.bar = &lookMaterial(scene, "matpalkki", fx, Look{{0.12f, 0.13f, 0.16f, 0.02f}});
    m.stone = &lookMaterial(scene, "matkivi", fx, Look{{0.48f, 0.5f, 0.56f, 0.04f}});
    m.spire = &lookMaterial(scene, "mattuppo", fx, Look{{0.58f, 0.6f, 0.66f, 0.06f}});
    return m;
}

void addCentre(Scene& scene, const Materials& m) {
    const Geometry& spireMesh = scene.geometry("tuppo", spire());
    scene.node("tuppo-node").rotate({0, 1, 0}, 0, "spin").draw(spireMesh, *m.spire);
    // The path joins the node's name and the rotation's name "spin", so renaming either means
    // changing it here too. The last key, 48.75 s, is beat 104 of the part; the stones turn the
    // other way over the same time.
    scene.bezier("tuppo-node/spin.ANGLE").key(0, {0}).key(48.75f, {150});

    const Geometry& stone = scene.geometry("Kivi", chamferedBox({6, 6, 6}, 1.2f, 2));
    Node& ring = scene.node("Group02-node").rotate({0, 1, 0}, 0, "spin");
    for (int k = 0; k < 8; ++k) {
        // As children of the ring the stones inherit its spin, while each keeps its own tilt.
        // Their heights vary within 24 … 36.
        ring.child("Kivi0" + std::to_string(k + 1) + "-node")
            .translate(polar(52, 45.0f * k, 30.0f + 6.0f * std::sin(1.7f * k)))
            .rotate(normalize({1, 0.3f * k, 0.5f}), 20.0f * k, "tilt")
            .draw(stone, *m.stone);
    }
    scene.bezier("Group02-node/spin.ANGLE").key(0, {0}).key(48.75f, {-120});

    const Geometry& hiddenBox = scene.geometry("ChamferBox127", chamferedBox({4, 4, 4}, 0.5f, 1));
    scene.node("ChamferBox127-node").translate({0, -60, 0}).draw(hiddenBox, *m.stone);
    const Geometry& hiddenBar = scene.geometry("Palkki01", shapes::box({10, 1, 1}));
    scene.node("Palkki01-node").translate({0, -60, 0}).draw(hiddenBar, *m.bar);
}

void addLines(Scene& scene, const Materials& m) {
    for (int k = 0; k < 5; ++k) {
        Curve c = helix(24.0f + 9.0f * k, 34.0f + 12.0f * k, 6.0f + 4.0f * k, 70.0f - 5.0f * k, 72.0f * k,
                        300.0f + 40.0f * k, 10);
        const std::string name = "Line0" + std::to_string(5 + k);
        const Geometry& g = scene.geometry(name, railAlong(c, 0.45f, 6));
        scene.node(name + "-node").draw(g, *m.lines[k]);
    }
    const Geometry& fan1 = scene.geometry("tulitus01", fan(16, 0, 20, 14, 12, 205, 0.35f));
    scene.node("tulitus01-node").draw(fan1, *m.firing);
    // The 11.25 degrees are half of the 22.5 between rails, so seen from above this fan's rails
    // fall between those of the first. It climbs outwards where the first one sinks.
    const Geometry& fan2 = scene.geometry("tulitus02", fan(16, 11.25f, 56, 80, 14, 190, 0.35f));
    scene.node("tulitus02-node").draw(fan2, *m.firing2);
    for (int k = 0; k < 5; ++k) {
        // The helix is given from the top down, which puts s = 0 at the spire and s = 1 at the
        // outer foot. The ramp material's start values depend on this direction.
        Curve c = helix(16, 115, 78, 9, 72.0f * k + 20.0f, 260, 12);
        const std::string name = "luiska0" + std::to_string(k + 1);
        const Geometry& g = scene.geometry(name, ribbonAlong(c, 3.5f, 0.5f));
        scene.node(name + "-node").draw(g, *m.ramps[k]);
    }
}

// The opening view: the title bar with its two slides.
void addOpening(Scene& scene, const Materials& m) {
    const Geometry& bar = scene.geometry("tekstipalkki", chamferedBox({74, 11, 2}, 0.6f, 2));
    Node& barNode = scene.node("tekstipalkki-node").translate({0, 45, 40}).draw(bar, *m.bar);
    const Geometry& title = scene.geometry("teksti_zor", centredText("VOSTRA", 8));
    barNode.child("teksti_zor-node").translate({0, 0, 1.6f}).draw(title, *m.zor);
    Curve left = helix(9, 9, 24, 64, 0, 720, 16);
    const Geometry& slide1 = scene.geometry("liru1", ribbonAlong(left, 2.2f, 0.3f));
    scene.node("liru1-node").translate({-48, 0, 40}).draw(slide1, *m.slide);
    // Starting at 180 degrees and turning backwards makes this the mirror image of the left slide
    // across x = 0. Both have s = 0 at the foot and share one material, so they fill upwards
    // together.
    Curve right = helix(9, 9, 24, 64, 180, -720, 16);
    const Geometry& slide2 = scene.geometry("lirur2", ribbonAlong(right, 2.2f, 0.3f));
    scene.node("lirur2-node").translate({48, 0, 40}).draw(slide2, *m.slide);
}

void addSigns(Scene& scene, const Materials& m) {
    const Geometry& by = scene.geometry("teksti_qesk", centredText("BY OSTRELIN", 10));
    scene.node("teksti_qesk-node").translate({0, 150, -40}).draw(by, *m.qesk);
    const Geometry& year = scene.geometry("teksti_dorn", centredText("MMXXVI", 6));
    scene.node("teksti_dorn-node").translate({0, 137, -40}).draw(year, *m.dorn);
}

Camera& camera(Scene& scene, const std::string& name, float fov, float znear, float zfar) {
    return scene.camera(name + "-camera").xfov(fov).znear(znear).zfar(zfar);
}

struct Pose {
    float time;
    Vec3 eye;
    Vec3 target;
};

// Adds a camera, its node and one matrix key per pose. The list must not be empty, as the first
// pose also serves as the node's resting matrix; times are expected in rising order.
void flight(Scene& scene, const std::string& name, float fov, const std::vector<Pose>& poses) {
    Camera& cam = camera(scene, name, fov, 1, 700);
    scene.node(name + "-node").matrix(lookAt(poses[0].eye, poses[0].target)).view(cam);
    Animation& a = scene.linear(name + "-node/matrix");
    for (const Pose& p : poses)
        a.matrixKey(p.time, lookAt(p.eye, p.target));
}

// Local seconds: beat e of the part is at e × 0.46875 s.
void addCameras(Scene& scene) {
    // Successive flights share their boundary times, 3.75, 12.19 and 15 s (beats 8, 26 and 32), so
    // a cut there finds both cameras on a key. Move such a time in both flights.
    flight(scene, "Camera11", 45, {{0, {6, 48, 128}, {0, 45, 40}}, {3.75f, {-4, 46, 96}, {0, 44, 40}}});
    flight(scene, "Camera08", 48,
           {{3.75f, {22, 50, 112}, {0, 45, 40}},
            {8.5f, {46, 64, 100}, {0, 45, 40}},
            {12.19f, {140, 78, -20}, {0, 30, 0}}});
    flight(scene, "Camera10", 58, {{12.19f, {10, 168, 70}, {0, 0, 0}}, {15.0f, {30, 140, 30}, {0, 0, 0}}});
    flight(scene, "Camera07", 45,
           {{15.0f, {26, 176, 104}, {0, 138, -40}},
            {22.5f, {-18, 166, 58}, {0, 118, -40}},
            {26.25f, {150, 45, 150}, {0, 20, 0}},
            {36.0f, {-60, 90, 190}, {0, 15, 0}},
            {48.75f, {-170, 250, -60}, {0, 0, 0}}});
    // This flight lies inside Camera07's, over exactly the span in which that camera swings from
    // the signs out to the wide view.
    flight(scene, "Camera09", 62,
           {{22.5f, {-205, 26, -70}, {0, 30, 0}}, {26.25f, {-135, 21, -36}, {0, 32, 0}}});
    // A fixed view about 321 units from the origin; the planes at 120 and 520 leave roughly 200
    // units of depth on either side of it.
    Camera& light = camera(scene, "Camera02", 72, 120, 520);
    scene.node("Camera02-node").matrix(lookAt({70, 300, 90}, {0, 0, 0})).view(light);
}

} // namespace

Scene describeScene() {
    Scene scene;
    // Materials come first because the nodes added below refer to them when they draw. All of them
    // share this one effect.
    const Materials m = addMaterials(scene, scene.effect("linefx", "line_light.fx"));
    addCentre(scene, m);
    addLines(scene, m);
    addOpening(scene, m);
    addSigns(scene, m);
    addCameras(scene);
    return scene;
}

} // namespace scenes
