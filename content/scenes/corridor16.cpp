// The corridor of lights: a long hall of ribbed metal frames along x, a cluster of glass tubes in the
// middle that a glowing ring draws up out of the floor, and a chrome ball that bounces down the hall
// on every second beat, circles the tubes and races to the far end. Three cameras: a slow approach,
// a low orbit round the tubes, and a chase after the ball.

#include "corridor_layout.h"

#include "scenes/description.h"
#include "scenes/shapes.h"

#include <cmath>
#include <vector>

namespace scenes {

namespace {

using namespace shapes;
using corridor::centreY;

constexpr float ballRadius = 5.0f;
constexpr float bounceSeconds = 0.9375f; // two beats at 128 per minute
constexpr float bounceHeight = 18.0f;
constexpr float keyStep = 0.25f; // seconds between the keys of sampled paths
const Vec3 tubesCentre{-115.0f, centreY, 0.0f};

struct PathPoint {
    float time;
    float x, y;
};

// Where the ball rolls over the floor: round the tubes between 9 and 15 s, down the hall after 20 s.
const std::vector<PathPoint> ballPath = {
    {0, 8, 284},        {2, -8, 270},       {4, -28, 296},      {6, -48, 276},     {7.5f, -70, 284},
    {9, -115, 242},     {10.5f, -157, 284}, {12, -115, 326},    {13.5f, -73, 284}, {15, -115, 242},
    {16.5f, -150, 262}, {18.5f, -170, 300}, {20, -185, 292},    {22, -215, 268},   {24, -245, 300},
    {26, -275, 270},    {28.5f, -305, 290}, {29.5f, -314, 284}, {31, -275, 268},   {33, -215, 300},
    {35, -160, 284}};

Vec3 catmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float s) {
    const float s2 = s * s, s3 = s2 * s;
    return 0.5f *
           (p1 * 2 + (p2 - p0) * s + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * s2 + (p1 * 3 - p0 - p2 * 3 + p3) * s3);
}

Vec3 ballGround(float t) {
    const std::size_t n = ballPath.size();
    std::size_t i = 0;
    while (i + 2 < n && ballPath[i + 1].time <= t)
        ++i;
    auto at = [&](std::size_t k) { return Vec3{ballPath[k].x, ballPath[k].y, ballRadius}; };
    const Vec3 p1 = at(i), p2 = at(i + 1);
    const Vec3 p0 = i > 0 ? at(i - 1) : p1 * 2 - p2;
    const Vec3 p3 = i + 2 < n ? at(i + 2) : p2 * 2 - p1;
    const float s = (t - ballPath[i].time) / (ballPath[i + 1].time - ballPath[i].time);
    return catmullRom(p0, p1, p2, p3, std::fmin(std::fmax(s, 0.0f), 1.0f));
}

// Bounces start again at 20 s, so that the hits after the cut fall on the beat too.
float bouncePhase(float t) {
    const float since = t < 20.0f ? t : t - 20.0f;
    return std::fmod(since, bounceSeconds) / bounceSeconds;
}

Vec3 ballAt(float t) {
    const float p = bouncePhase(t);
    Vec3 ground = ballGround(t);
    ground.z += bounceHeight * 4.0f * p * (1.0f - p);
    return ground;
}

float smooth(float a, float b, float s) {
    s = std::fmin(std::fmax(s, 0.0f), 1.0f);
    return a + (b - a) * s * s * (3 - 2 * s);
}

Vec3 mix(Vec3 a, Vec3 b, float s) {
    return a + (b - a) * s;
}

// The approach: down the hall towards the tubes, the ball hopping ahead.
Matrix4 approach(float t) {
    const float s = t / 7.5f;
    const Vec3 eye{smooth(52, -35, s), smooth(300, 292, s), smooth(40, 18, s)};
    const Vec3 target = mix(ballAt(t) + Vec3{0, 0, 6}, tubesCentre + Vec3{0, 0, 24}, 0.3f);
    return lookAt(eye, target, {0, 0, 1});
}

// The orbit: low round the tubes as the ring lifts, looking up at them.
Matrix4 orbit(float t) {
    const float s = (t - 7.5f) / 9.0f;
    const float angle = radians(smooth(-120, 70, s));
    const float reach = smooth(1.0f, 0.8f, s); // an ellipse that keeps to the hall's width
    const Vec3 eye =
        tubesCentre + Vec3{std::cos(angle) * 62 * reach, std::sin(angle) * 32 * reach, smooth(6, 22, s)};
    const Vec3 target = mix(tubesCentre + Vec3{0, 0, smooth(26, 44, s)}, ballAt(t), 0.25f);
    return lookAt(eye, target, {0, 0, 1});
}

// The chase: behind the ball down the hall, then ahead of it on its way back, then beside it.
Matrix4 chase(float t) {
    const Vec3 ball = ballAt(t);
    Vec3 offset{34, 18 * std::sin(t * 0.7f), 22};
    Vec3 lookAhead{-35, 0, 0};
    if (t >= 29.5f && t < 32.0f) {
        offset = {-40, -22, 10};
        lookAhead = {10, 0, 4};
    } else if (t >= 32.0f) {
        offset = {-12, 40, 26};
        lookAhead = {18, -8, 0};
    }
    Vec3 eye = ball + offset;
    eye.x = std::fmin(std::fmax(eye.x, corridor::farEnd + 6), corridor::nearEnd - 6);
    eye.y = std::fmin(std::fmax(eye.y, 240.0f), 328.0f);
    eye.z = std::fmin(eye.z, 58.0f);
    return lookAt(eye, ball + lookAhead, {0, 0, 1});
}

template <class Pose>
void sampleCamera(Scene& scene, const char* target, float from, float to, Pose pose) {
    Animation& channel = scene.linear(target);
    for (float t = from; t <= to + 1e-4f; t += keyStep)
        channel.matrixKey(t, pose(t));
}

Mesh world(const Mesh& mesh) {
    return transformed(mesh, corridor::toWorld());
}

// A frame round the hall: two posts and a beam, as a U outline across the hall.
Mesh ribFrames() {
    const float w = corridor::width / 2, h = corridor::height;
    const std::vector<Vec2> frame = {{-w, 0},        {-w + 5, 0},    {-w + 5, h - 6}, {-w + 9, h - 5},
                                     {w - 9, h - 5}, {w - 5, h - 6}, {w - 5, 0},      {w, 0},
                                     {w, h},         {-w, h}};
    const Mesh one = extrude(frame, 3.0f);
    std::vector<Transform> places;
    for (int k = 0; k < corridor::ribCount; ++k)
        places.push_back(translation({0, 0, corridor::ribX(k)}));
    return world(instances(one, places));
}

// Seven glass tubes from floor to ceiling: a thick one in the middle and six round it.
Mesh tubes() {
    Mesh all = transformed(cylinder(6, corridor::height, 24, 8), translation({0, corridor::height / 2, 0}));
    for (int k = 0; k < 6; ++k) {
        const float a = radians(60.0f * static_cast<float>(k) + 15.0f);
        append(all, transformed(cylinder(3.2f, corridor::height, 16, 8),
                                translation({std::cos(a) * 14, corridor::height / 2, std::sin(a) * 14})));
    }
    return world(all);
}

// Collars at floor and ceiling that hold the tubes.
Mesh collars() {
    Mesh all = transformed(cylinder(22, 2.5f, 40), translation({0, 1.25f, 0}));
    append(all, transformed(cylinder(22, 2.5f, 40), translation({0, corridor::height - 1.25f, 0})));
    return world(all);
}

Mesh crates() {
    Mesh all = box({10, 10, 10});
    append(all, transformed(box({8, 8, 8}), translation({3, 9, 1})));
    return world(all);
}

} // namespace

Scene describeScene() {
    Scene scene;
    Effect& metal = scene.effect("corridor_metal", "corridor_metal.fx");
    Effect& glass = scene.effect("corridor_tubes", "corridor_tubes.fx");
    Effect& chrome = scene.effect("corridor_ball", "corridor_ball.fx");
    metal.diffuse = {0.3f, 0.32f, 0.36f, 1};
    glass.diffuse = {0.2f, 0.8f, 1.0f, 1};
    chrome.diffuse = {0.9f, 0.9f, 0.9f, 1};

    Material& hall = scene.material("corridormat", metal)
                         .set("explcolor", Float4{0.22f, 0.24f, 0.28f, 0})
                         .set("emissive", Float4{0, 0, 0, 0})
                         .set("gloss", 0.35f);
    Material& ribs = scene.material("ribmat", metal)
                         .set("explcolor", Float4{0.5f, 0.52f, 0.56f, 0})
                         .set("emissive", Float4{0.02f, 0.05f, 0.08f, 0})
                         .set("gloss", 0.8f);
    Material& ring = scene.material("ringmat", metal)
                         .set("explcolor", Float4{0.3f, 0.3f, 0.3f, 0})
                         .set("emissive", Float4{1.0f, 0.55f, 0.18f, 1})
                         .set("gloss", 0.5f);
    Material& tubeGlass = scene.material("tennismat", glass)
                              .set("cc7", 0.0f)
                              .set("cd7", 0.4f)
                              .set("explcolor", Float4{0.25f, 0.85f, 1.0f, 0});
    Material& ballChrome = scene.material("_8_-_Default", chrome)
                               .set("explcolor", Float4{0.85f, 0.9f, 1.0f, 0})
                               .texture("CubeTexture", "tree.png");

    const Geometry& shell = scene.geometry(
        "Hall",
        world(room({corridor::width, corridor::height, corridor::nearEnd - corridor::farEnd}, 4, 2, 20)));
    const Geometry& frames = scene.geometry("Frames", ribFrames());
    const Geometry& glassTubes = scene.geometry("Tubes", tubes());
    const Geometry& tubeCollars = scene.geometry("Collars", collars());
    const Geometry& liftRing = scene.geometry("LiftRing", world(torus(24, 1.6f, 48, 10)));
    const Geometry& ball = scene.geometry("Ball", sphere(ballRadius, 32, 16));
    const Geometry& pile = scene.geometry("Crates", crates());

    Camera& camera1 = scene.camera("Camera01-camera").xfov(62).znear(1).zfar(600);
    Camera& camera2 = scene.camera("Camera02-camera").xfov(56).znear(1).zfar(600);
    Camera& camera3 = scene.camera("Camera03-camera").xfov(72).znear(1).zfar(600);

    scene.node("Hall-node")
        .translate({(corridor::nearEnd + corridor::farEnd) / 2, centreY, corridor::height / 2})
        .draw(shell, hall);
    scene.node("Frames-node").translate({0, centreY, 0}).draw(frames, ribs);
    scene.node("Tubes-node").translate(tubesCentre).draw(glassTubes, tubeGlass);
    scene.node("Collars-node").translate(tubesCentre).draw(tubeCollars, ribs);
    scene.node("nostotuubit-node")
        .translate(tubesCentre + Vec3{0, 0, -2}, "lift")
        .rotate({0, 0, 1}, 0, "turn")
        .draw(liftRing, ring);
    scene.node("tennis-node").translate(ballAt(0), "roll").draw(ball, ballChrome);
    scene.node("pinatoja-node").translate({-300, 250, 5}).draw(pile, hall);
    scene.node("Camera01-node").matrix(approach(0)).view(camera1);
    scene.node("Camera02-node").matrix(chase(20)).view(camera2);
    scene.node("Camera03-node").matrix(orbit(7.5f)).view(camera3);

    Animation& roll = scene.linear("tennis-node/roll");
    for (float t = 0; t <= 35.0f + 1e-4f; t += bounceSeconds / 15)
        roll.key(t, {ballAt(t).x, ballAt(t).y, ballAt(t).z});
    scene.bezier("nostotuubit-node/lift.Z").key(0, {-2}).key(7.5f, {30}).key(14, {66});
    scene.bezier("nostotuubit-node/turn.ANGLE").key(0, {0}, {0}, {60}).key(35, {600}, {540}, {600});
    sampleCamera(scene, "Camera01-node/matrix", 0, 8, approach);
    sampleCamera(scene, "Camera03-node/matrix", 7.5f, 17, orbit);
    sampleCamera(scene, "Camera02-node/matrix", 19.5f, 35, chase);
    return scene;
}

} // namespace scenes
