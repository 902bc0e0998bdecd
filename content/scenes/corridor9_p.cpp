// The light panels of the corridor: wall panels between the frames, a strip along the ceiling, one
// down the floor's middle and a ring on each end wall. They pulse with the beat and brighten where the ball
// passes.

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

// A ring of light on each end wall, facing down the hall.
Mesh endRings() {
    const Mesh ring = transformed(torus(20, 1.4f, 64, 10), rotation({1, 0, 0}, 90));
    Mesh all = transformed(ring, translation({0, corridor::height / 2, corridor::farEnd + 1.5f}));
    append(all, transformed(ring, translation({0, corridor::height / 2, corridor::nearEnd - 1.5f})));
    return transformed(all, corridor::toWorld());
}

} // namespace

Scene describeScene() {
    Scene scene;
    Effect& light = scene.effect("corridor_panels", "corridor_panels.fx");
    light.diffuse = {0.4f, 0.8f, 1.0f, 1};
    Material& panelLight =
        scene.material("_1_-_Default", light).set("explcolor", Float4{0.22f, 0.7f, 1.0f, 0});
    const Geometry& lights = scene.geometry("Panels", panels());
    const Geometry& rings = scene.geometry("EndRings", endRings());
    scene.node("Panels-node").translate({0, corridor::centreY, 0}).draw(lights, panelLight);
    scene.node("EndRings-node").translate({0, corridor::centreY, 0}).draw(rings, panelLight);
    return scene;
}

} // namespace scenes
