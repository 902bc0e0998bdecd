/*
 * Derives coefficients from cutoffs given as fractions of the sample rate and advances the
 * state-variable filter by one sample per call.
 */
#include "filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundtrack {

void StateVariableFilter::set(float cutoff, float resonance) {
    // The upper clamp stays short of 0.5, where the tangent goes to infinity.
    float g = std::tan(std::numbers::pi_v<float> * std::clamp(cutoff, 1e-5f, 0.49f));
    damping = 2.0f - 2.0f * std::clamp(resonance, 0.0f, 0.98f);
    a1 = 1.0f / (1.0f + g * (g + damping));
    a2 = g * a1;
    a3 = g * a2;
}

StateVariableFilter::Outputs StateVariableFilter::process(float input) {
    float v3 = input - state2;
    float v1 = a1 * state1 + a2 * v3;
    float v2 = state2 + a2 * state1 + a3 * v3;
    state1 = 2.0f * v1 - state1;
    state2 = 2.0f * v2 - state2;
    // High is what remains of the input.
    return {v2, v1, input - damping * v1 - v2};
}

void OnePole::set(float cutoff) {
    coefficient = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * std::clamp(cutoff, 0.0f, 0.5f));
}

} // namespace soundtrack
