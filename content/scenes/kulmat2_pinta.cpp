// The paint of the corner hall: one chrome drop, drawn by the show on each of the six pedestals of
// kulmat17.DAE.2.dae.2.dae with the pedestal's world matrix. It reflects the environment cube the show
// captures around the rotor, and bobs and turns slowly on its own.

#include "scenes/description.h"
#include "scenes/shapes.h"

namespace scenes {

Scene describeScene() {
    using namespace shapes;
    Scene scene;
    Effect& paint = scene.effect("kulmat_paint", "kulmat_paint.fx");
    paint.diffuse = {0.75f, 0.8f, 0.9f, 1};
    // The show replaces the cube binding with its environment cube; the file only stands in for it.
    const Material& chrome = scene.material("pintamat", paint)
                                 .set("basecolor", Float4{0.9f, 0.95f, 1, 1})
                                 .texture("CubeTexture", "gradient-palo.png");
    Mesh dropMesh = transformed(sphere(0.72f, 32, 16), scaling({1, 1.15f, 1}));
    const Geometry& drop = scene.geometry("Drop01", dropMesh);

    // On top of a pedestal 1.8 high whose world origin is its centre.
    scene.node("pinta-node").translate({0, 1.85f, 0}, "lift").rotate({0, 1, 0}, 0, "spin").draw(drop, chrome);
    scene.linear("pinta-node/lift")
        .key(0, {0, 1.85f, 0})
        .key(5.5f, {0, 2.05f, 0})
        .key(11, {0, 1.85f, 0})
        .key(16.5f, {0, 2.05f, 0})
        .key(22, {0, 1.85f, 0});
    scene.bezier("pinta-node/spin.ANGLE").key(0, {0}).key(22, {180});
    return scene;
}

} // namespace scenes
