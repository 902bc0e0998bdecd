// A small sample scene: a floor, a turning chamfered box, a torus with a sphere, a rail, a word of
// extruded text, a flying camera and a spline path. It exercises every feature the show's documents
// use and is the scene the loader's render test draws.

#include "scenes/description.h"
#include "scenes/shapes.h"

namespace scenes {

Scene describeScene() {
    using namespace shapes;
    Scene scene;

    Effect& lit = scene.effect("sample_lit", "sample_lit.fx");
    Material& floorMat = scene.material("floormat", lit)
                             .set("cc7", 0.25f)
                             .set("explcolor", Float4{0.44f, 0.53f, 0.8f, 0})
                             .texture("TestTexture", "tree.png");
    Material& glowMat =
        scene.material("glowmat", lit).set("cc7", 1.0f).set("explcolor", Float4{1, 0.6f, 0.2f, 1});

    Mesh floorMesh = plane(20, 20, 10, 10);
    addSecondUvSet(floorMesh, [](const Vertex& v) { return Vec3{v.uv[0].x * 8, v.uv[0].y * 8, 0}; });
    const Geometry& floor = scene.geometry("Plane01", floorMesh);
    const Geometry& box = scene.geometry("ChamferBox01", chamferedBox({2, 2, 2}, 0.3f, 3));
    const Geometry& ring = scene.geometry("Torus01", torus(1.5f, 0.3f, 48, 16));
    const Geometry& ball = scene.geometry("Sphere01", sphere(0.6f, 32, 16));
    const Geometry& track = scene.geometry("Rail01", rail(arc(3, 0, 180, 24), 0.08f, 8));
    const Geometry& word = scene.geometry("Text01", text("VOSTRA", 1, 0.3f, 0.15f));
    scene.spline("Path01", {{-3, 0.5f, 0}, {0, 2, 3}, {3, 0.5f, 0}});

    Camera& camera = scene.camera("Camera01-camera").xfov(50).znear(0.5f).zfar(200);

    scene.node("Plane01-node").draw(floor, floorMat);
    scene.node("ChamferBox01-node")
        .translate({0, 1.5f, 0})
        .rotate({0, 1, 0}, 0, "rotateY")
        .draw(box, glowMat);
    Node& ringNode = scene.node("Torus01-node")
                         .translate({-4, 2, -1})
                         .rotate({1, 0, 0}, 60, "rotateX")
                         .draw(ring, floorMat);
    ringNode.child("Sphere01-node").translate({0, 0, 0}, "slide").draw(ball, glowMat);
    scene.node("Rail01-node").translate({0, 0.1f, -2}).draw(track, floorMat);
    scene.node("Text01-node").translate({-4.5f, 0.2f, 4}).scale({1.5f, 1.5f, 1.5f}).draw(word, glowMat);
    scene.node("Camera01-node").matrix(lookAt({6, 5, 12}, {0, 1, 0})).view(camera);
    // A camera flight: whole-matrix keys, interpolated by the show as rotation and position.
    scene.linear("Camera01-node/matrix")
        .matrixKey(0, lookAt({6, 5, 12}, {0, 1, 0}))
        .matrixKey(4, lookAt({-4, 3, 10}, {0, 1.5f, 0}))
        .matrixKey(8, lookAt({-10, 6, 2}, {0, 1, 0}));

    scene.bezier("ChamferBox01-node/rotateY.ANGLE").key(0, {0}).key(4, {180}).key(8, {360});
    scene.linear("Sphere01-node/slide").key(0, {0, 0, 0}).key(2, {0, 1.5f, 0}).key(4, {0, 0, 0});
    scene.bezier("Camera01-camera/xfov").key(0, {50}).key(8, {35});
    scene.bezier("glowmat/cc7").key(0, {1}, {1}, {1}).key(1, {0}, {0.5f}, {0});
    return scene;
}

} // namespace scenes
