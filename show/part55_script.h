#pragma once
// The beat curves of the opening scene: pure functions of the local beat e (and local seconds t).

#include "show/camera_ids.h"

namespace VAREVOZAZ::EFFECT {

// The scene's animation time in seconds: t until e = 48, then 97 % speed.
float part55AnimationSeconds(float e, float t, float bpm);

// The arcs: k reveals the outer and m pulses the inner ones, n reveals the side arcs, j turns them.
float part55ArcReveal(float e);  // k
float part55ArcPulse(float e);   // m
float part55SideReveal(float e); // n
float part55ArcTurn(float e);    // j

// Values of the scripted material parameters at e.
struct Part55Params {
    float outerArcGlow;   // "kaarimat2"/"cc10"
    float innerArcGlow;   // "kaarimat3"/"cc10"
    float sideArcGlow;    // "kaarimat3_sivu"/"cc10"
    float outerArcOffset; // "kaarimat2"/"cc2"
    float innerArcOffset; // "kaarimat3"/"cc2"
    float textLevel;      // "mattekstiposs_dorn"/"cc7"
    float textBands;      // "mattekstiposs_dorn"/"cc5"
    float textDrift;      // "mattekstiposs_dorn"/"cc4"
};
Part55Params part55Params(float e);

// The camera node and entry that frame e, or null ids from e = 64 on.
CameraIds part55Camera(float e);

} // namespace VAREVOZAZ::EFFECT
