#pragma once
// The closing part's beat script: pure functions of the local beat e, so the part recomputes every
// value each frame and keeps no state of its own.

#include "show/camera_ids.h"

namespace VAREVOZAZ::EFFECT {

constexpr int part50RampCount = 5;

// The scripted material values of the main scene, named after their material and parameter.
struct Part50Values {
    int textBarDrawMode = 1; // "tekstipalkki-node"
    int slideDrawMode = 1;   // "liru1-node" and "lirur2-node"
    float qesk7 = 1.0f;      // "mattekstiposs_qesk" "cc7"
    float dorn7 = 1.0f;      // "mattekstiposs_dorn" "cc7"
    float zor7 = 1.0f;       // "mattekstiposs_zor" "cc7"
    float tul11 = 0.0f;      // "tulitusmat" "cd11", "cc8", "cc4"
    float tul8 = 0.0f;
    float tul4 = 7.0f;
    float tulb11 = 0.0f; // "tulitusmat2" "cd11", "cd10", "cc4", "cc8"
    float tulb10 = -0.92f;
    float tulb4 = 7.0f;
    float tulb8 = 0.0f;
    float ramp11[part50RampCount] = {}; // "cd11" and "cc8" of the five ramp materials
    float ramp8[part50RampCount] = {};
    float liru11 = 0.0f; // "matliru1" "cd11", "cd10", "cc8"
    float liru10 = 0.0f;
    float liru8 = 0.0f;
};

Part50Values part50Values(float e);

// The node and camera entry the main view comes from at local beat e.
CameraIds part50Camera(float e);

// The time of the instanced grid's draws: 0.75 g, where g restarts when the camera cuts at beat 32.
float part50GridTime(float e);

} // namespace VAREVOZAZ::EFFECT
