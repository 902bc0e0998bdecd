#pragma once
// The beat script of Part54: every value the part writes or chooses is a pure function of the local
// beat e.

#include "show/camera_ids.h"

#include <array>

namespace VAREVOZAZ::EFFECT::part54 {

// The paint sweep s(v): eased steps up to 9.25, then a fall back to 0 over two beats.
float sweepCurve(float v);
// The swell r(e): up over local beats 16–24, off until 26, then slowly down to 0 at 40.
float swellCurve(float e);
// The sweep's argument: local beats 30 to 46 replay the curve of 14 to 30.
float sweepBeat(float e);

struct MaterialValues {
    float defaultCc7; // "_1_-_Default1"/"cc7"
    float insideCc7;  // "otusmatinside"/"cc7"
    float defaultCc8; // "_1_-_Default1"/"cc8"
};
MaterialValues materialValues(float e);

constexpr int rhythmHandleCount = 6;

// The rhythm of "juustomusta1" … "juustomusta6"/"negvalue" and the paint's "koko".
struct Rhythm {
    bool written;                                // the handles are written only after local beat 14
    std::array<float, rhythmHandleCount> values; // 5 at each stroke, falling to 0 within half a beat
    float paintSize;                             // 0.75 plus the beats since the last handle's stroke
};
// Strokes fall at 0, 1.5, 3, 4.5, 6 and 7 beats into each eight-beat bar from local beat 14, each
// handle delayed by its own twentieths of a beat (4, 2, 0, 1, 3, 5). A delayed handle stays dark,
// and the size at 0.75, until its first stroke.
Rhythm rhythmAt(float e);

// The rotor's turn about Y in radians.
float rotorAngle(float e);

// The camera of scene A at local beat e.
CameraIds cameraAt(float e);

} // namespace VAREVOZAZ::EFFECT::part54
