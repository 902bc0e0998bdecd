// The light panels of the corridor: wall panels between the frames, a strip along the ceiling and one
// down the floor's middle. They pulse with the beat and brighten where the ball passes.

#include "corridor_layout.h"

#include "scenes/description.h"
#include "scenes/shapes.h"

#include <vector>

namespace scenes {

namespace {

using namespace shapes;

// Panels in the shape builders' frame (x across, y up, z along), one per bay between two frames.
Mesh panels() {
    const float w = corridor::width / 2;
    std::vector<Transform> walls, ceiling, floor;
    for (int k = 0; k + 1 < corridor::ribCount; ++k) {
        const float along = corridor::ribX(k) - corridor::ribSpacing / 2;
        for (float side : {-1.0f, 1.0f})
            for (float up : {14.0f, 38.0f})
                walls.push_back(translation({side * (w - 0.6f), up, along}));
        ceiling.push_back(translation({0, corridor::height - 0.6f, along}));
        floor.push_back(translation({0, 0.3f, along}));
    }
    Mesh all = instances(box({1, 18, 30}), walls);
    append(all, instances(box({16, 1, 34}), ceiling));
    append(all, instances(box({6, 0.6f, 34}), floor));
    return transformed(all, corridor::toWorld());
}

} // namespace

Scene describeScene() {
    Scene scene;
    Effect& light = scene.effect("corridor_panels", "corridor_panels.fx");
    light.diffuse = {0.4f, 0.8f, 1.0f, 1};
    Material& panelLight =
        scene.material("_1_-_Default", light).set("explcolor", Float4{0.35f, 0.75f, 1.0f, 0});
    const Geometry& lights = scene.geometry("Panels", panels());
    scene.node("Panels-node").translate({0, corridor::centreY, 0}).draw(lights, panelLight);
    return scene;
}

} // namespace scenes
