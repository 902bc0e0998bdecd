// The column of every grid cell of the closing part: a flat-topped box from y = −1 to 0, which the
// grid effect stretches down into the dark and lifts to the cell's height.

#include "scenes/description.h"
#include "scenes/shapes.h"

namespace scenes {

Scene describeScene() {
    using namespace shapes;
    Scene scene;
    Effect& grid = scene.effect("gridfx", "grid_cells.fx");
    // The column's face colours come from the same two images the cube pieces get from the part.
    Material& column = scene.material("matpylvas", grid)
                           .set("columnPart", 1.0f)
                           .set("explcolor", Float4{0.06f, 0.065f, 0.08f, 0})
                           .texture("TestTexture", "tree.png")
                           .texture("GradientTexture", "gradient-palo.png");
    const Geometry& box =
        scene.geometry("Box01", transformed(shapes::box({5.6f, 1, 5.6f}), translation({0, -0.5f, 0})));
    scene.node("Box01-node").draw(box, column);
    return scene;
}

} // namespace scenes
