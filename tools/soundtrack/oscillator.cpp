#include "oscillator.h"

#include <cmath>
#include <numbers>

namespace soundtrack {
namespace {

// Correction for a unit step at phase 0, t the phase and dt the phase increment.
float polyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

} // namespace

void Oscillator::advance(float increment) {
    phase += increment;
    if (phase >= 1.0f) {
        phase -= std::floor(phase);
    }
}

float Oscillator::saw(float increment) {
    float value = 2.0f * phase - 1.0f - polyBlep(phase, increment);
    advance(increment);
    return value;
}

float Oscillator::pulse(float increment, float width) {
    // Centred on zero whatever the width, so narrow pulses carry no offset into the mix.
    float value = (phase < width ? 1.0f : -1.0f) + (1.0f - 2.0f * width);
    value += polyBlep(phase, increment);
    float falling = phase + 1.0f - width;
    value -= polyBlep(falling - std::floor(falling), increment);
    advance(increment);
    return value;
}

float Oscillator::sine(float increment) {
    float value = std::sin(2.0f * std::numbers::pi_v<float> * phase);
    advance(increment);
    return value;
}

float Oscillator::triangle(float increment) {
    float squareValue = pulse(increment, 0.5f);
    triangleState = 4.0f * increment * squareValue + (1.0f - 0.002f) * triangleState;
    return triangleState;
}

} // namespace soundtrack
