#pragma once
// The beat scripts of the shard-cube scene: pure functions of the local beat e (beats since the part
// began) that give its material values, animation time offset, camera, shake and ribbon scale.

#include "show/camera_ids.h"

namespace VAREVOZAZ::EFFECT::part51 {

// 1 at s = 0, falling to 0 at s = 1 (s = (e − b) × 0.85), then waves of at most 0.2 that die out by
// s = 6; 0 from then on.
float bounce(float e, float b);
// The reflective material's pulse: every 4 beats until 48, rising ramps to 64, bounces from 64 and 80.
float pulse(float e);
// The reflective material's ramp: a fall from 0 to −2.5 every 16 beats, held from 64, back from 88.
float ramp(float e);
// The disc's value: rising from beat 34 to 80, falling from 80 to 96, −2 elsewhere (also at 80).
float disc(float e);
// Seconds added to the scene's animation time: the jump of one second from beat 80 to 96.
float animationOffsetSeconds(float e);
// The camera node and camera entry of the main view, or null before the first or after the last span.
CameraIds cameraAt(float e);
// How far the camera shakes: 0 before beat 76, then growing, with the hit of beats 80 to 82.
float shakeAmount(float e);
// The scale of the ribbon copies: 1 before beat 64, easing to 2 by beat 80.
float ribbonScale(float e);
// The radians the turning mesh is rotated about x and y; (0, 0) up to beat 32.
struct Turn {
    float x;
    float y;
};
Turn meshTurn(float e);

} // namespace VAREVOZAZ::EFFECT::part51
