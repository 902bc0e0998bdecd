#pragma once
// The beat script of the corridor part: pure functions of the local beat e and local seconds t.

#include "show/camera_ids.h"

#include <d3dx9math.h>

namespace VAREVOZAZ::EFFECT::part52 {

// The time the corridor scene's animation is sampled at: a jump of 1.5 s just before beat 32, then
// 20 s plus the time since beat 32, with three late cuts (+0.75 s, −2 s, +1 s).
float animationTime(float e, float t, float bpm);

CameraIds cameraAt(float e);

// The tube material's fill, from 0.4 (empty) to 0 (full).
float fill(float e);
// The pulse of the glowing panels.
float beatPulse(float e);

// The cut plane from the lifting node's world matrix: normal its third row, fourth component n · pos,
// or 100 (nothing cut) after beat 32.
D3DXVECTOR4 cutPlane(const D3DXMATRIX& world, float e);

// Placement of the first particle system relative to its base: offset and system size.
struct DustCloud {
    D3DXVECTOR3 offset;
    D3DXVECTOR4 systemSize;
};
DustCloud dustCloudAt(float e);

} // namespace VAREVOZAZ::EFFECT::part52
