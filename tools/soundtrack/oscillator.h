#pragma once

namespace soundtrack {

// Band-limited waveforms by polynomial band-limited steps: the discontinuities of the naive shapes
// are smoothed over one sample on either side, which removes the audible aliasing of high notes.
class Oscillator {
public:
    Oscillator() = default;
    explicit Oscillator(float startPhase) : phase(startPhase) {}

    // All take the frequency as a fraction of the sample rate (hz / sampleRate, below 0.5).
    float saw(float increment);
    float pulse(float increment, float width);
    float square(float increment) { return pulse(increment, 0.5f); }
    float sine(float increment);
    float triangle(float increment);

private:
    void advance(float increment);

    float phase = 0.0f;         // in [0, 1)
    float triangleState = 0.0f; // leaky integrator turning the square into a triangle
};

} // namespace soundtrack
