// The bird scene's light groups: thirteen clusters of light bars standing in a wide circle around
// the courtyard, each drawn on its own so that it can flash to its own drum.

#include "scenes/description.h"
#include "scenes/shapes.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace scenes {

namespace {

constexpr int groupNumbers[] = {1, 2, 19, 21, 22, 23, 25, 26, 28, 29, 30, 31, 32};
constexpr int groupCount = 13;
constexpr float circleRadius = 29.0f;

std::string groupId(int number, const char* suffix) {
    char id[64];
    std::snprintf(id, sizeof id, "Group%02d%s", number, suffix);
    return id;
}

// One cluster: a tall bar flanked by two shorter ones, on a glowing ring at its foot. Heights and
// spacing differ from cluster to cluster (golden-ratio steps), so no two are alike.
Mesh lightCluster(int index) {
    const float step = static_cast<float>(index) * 0.618034f;
    const float tall = 5.0f + 6.0f * (step - std::floor(step));
    const float spacing = 0.8f + 0.04f * static_cast<float>(index);
    Mesh cluster = transformed(shapes::box({0.42f, tall, 0.42f}), translation({0, tall * 0.5f, 0}));
    for (float side : {-1.0f, 1.0f}) {
        const float height = tall * (0.55f + 0.1f * side);
        append(cluster, transformed(shapes::box({0.3f, height, 0.3f}),
                                    translation({spacing * side, height * 0.5f, 0})));
    }
    append(cluster, transformed(shapes::torus(1.2f, 0.05f, 32, 4), translation({0, 0.06f, 0})));
    return cluster;
}

} // namespace

Scene describeScene() {
    Scene scene;
    Effect& lights = scene.effect("otus_lights", "otus_lights.fx");
    lights.diffuse = {0.44f, 0.53f, 0.8f, 1};
    Material& lamp =
        scene.material("_0_-_Default", lights).set("explcolor", Float4{0.439f, 0.529f, 0.804f, 0});

    for (int i = 0; i < groupCount; ++i) {
        const float angle = static_cast<float>(i) * 360.0f / groupCount;
        const float radians = scenes::radians(angle);
        const std::string mesh = groupId(groupNumbers[i], "");
        const Geometry& cluster = scene.geometry(mesh + "_bars", lightCluster(i));
        Node& group = scene.node(groupId(groupNumbers[i], "-node"))
                          .translate({circleRadius * std::cos(radians), 0, circleRadius * std::sin(radians)})
                          .rotate({0, 1, 0}, -angle, "face");
        group.child(mesh + "_bars-node").draw(cluster, lamp);
    }
    return scene;
}

} // namespace scenes
