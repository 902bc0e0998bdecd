/*
 * Maps the beat to the corridor's animation time, camera, tube fill, panel pulse, cut plane and
 * dust placement. The functions keep no state and depend on their arguments alone. animationTime
 * also converts beats to seconds, so its bpm must not be zero.
 */
#include "part52_script.h"

#include <algorithm>
#include <cmath>

namespace VAREVOZAZ::EFFECT::part52 {

float animationTime(float e, float t, float bpm) {
    float a = t;
    if (e >= 30.5f && e < 32.0f)
        a += 1.5f;
    float e2 = e;
    if (e > 32.0f) {
        // Adding bpm / 3 beats equals adding 20 s. At 120 bpm beat 60 gives e2 = 68 and a = 34 s.
        // The late cuts below test e2, not e, and add up: here +0.75 and −2 apply, giving 32.75 s.
        e2 = e - 32.0f + bpm / 3.0f;
        a = e2 * 60.0f / bpm;
    }
    if (e2 >= 62.0f)
        a += 0.75f;
    if (e2 >= 66.0f)
        a -= 2.0f;
    if (e2 >= 70.0f)
        a += 1.0f;
    return a;
}

CameraIds cameraAt(float e) {
    if (e < 16.0f)
        return {L"Camera01-node", L"Camera01-camera"};
    if (e < 32.0f)
        return {L"Camera03-node", L"Camera03-camera"};
    return {L"Camera02-node", L"Camera02-camera"};
}

float fill(float e) {
    float v = 0.0f;
    if (e < 16.0f)
        v = std::min((e + 2.0f) / 16.0f, 1.0f);
    else if (e < 32.0f)
        v = std::min((e - 14.0f) / 16.0f, 1.0f);
    else if (e < 40.0f)
        v = 1.0f;
    else if (e < 64.0f)
        v = 0.75f + std::fmod(e, 4.0f) / 16.0f;
    // Beat 42 gives v = 0.75 + 2/16 = 0.875 and a result of 0.05. From beat 64 v stays 0, so the
    // result is 0.4.
    return 0.4f * (1.0f - v);
}

float beatPulse(float e) {
    if ((e >= 28.0f && e < 30.75f) || e == 32.0f)
        return 2.5f;
    if (e >= 30.75f && e < 32.0f)
        return 0.0f;
    const float phase = std::fmod(e, 1.0f);
    return 0.55f + 0.5f * phase * phase;
}

D3DXVECTOR4 cutPlane(const D3DXMATRIX& world, float e) {
    const D3DXVECTOR3 n(world._31, world._32, world._33);
    const D3DXVECTOR3 position(world._41, world._42, world._43);
    D3DXVECTOR4 plane(n.x, n.y, n.z, -D3DXVec3Dot(&n, &position));
    plane.w = -plane.w;
    if (e > 32.0f)
        plane.w = 100.0f;
    return plane;
}

DustCloud dustCloudAt(float e) {
    if (e < 50.0f)
        return {{-30.0f, 0.0f, 5.0f}, {61.0f, 30.0f, 6.0f, 0.0f}};
    return {{-100.0f, 0.0f, 10.0f}, {31.0f, 80.0f, 6.0f, 0.0f}};
}

} // namespace VAREVOZAZ::EFFECT::part52
