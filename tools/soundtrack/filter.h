#pragma once

namespace soundtrack {

// State-variable filter (trapezoidal integration, after Simper): low, band and high outputs from one
// state, stable under fast cutoff modulation, resonance from 0 (none) to just below self-oscillation.
class StateVariableFilter {
public:
    struct Outputs {
        float low;
        float band;
        float high;
    };

    // cutoff as a fraction of the sample rate; resonance in [0, 1).
    void set(float cutoff, float resonance);
    Outputs process(float input);
    float lowPass(float input) { return process(input).low; }
    float bandPass(float input) { return process(input).band; }
    float highPass(float input) { return process(input).high; }

private:
    float a1 = 1.0f, a2 = 0.0f, a3 = 0.0f; // coefficients derived from cutoff and damping
    float damping = 2.0f;                  // 1 / Q
    float state1 = 0.0f, state2 = 0.0f;    // integrator states
};

// One-pole low-pass, used for damping in feedback loops and for smoothing control signals.
class OnePole {
public:
    void set(float cutoff);
    float process(float input) {
        state += coefficient * (input - state);
        return state;
    }

private:
    float coefficient = 1.0f;
    float state = 0.0f;
};

// Direct-form biquad in double precision, for the fixed measurement and mastering filters.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0.0, z2 = 0.0;

    double process(double input) {
        double output = b0 * input + z1;
        z1 = b1 * input - a1 * output + z2;
        z2 = b2 * input - a2 * output;
        return output;
    }
};

} // namespace soundtrack
