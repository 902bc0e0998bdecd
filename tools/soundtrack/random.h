#pragma once

#include <cstdint>

namespace soundtrack {

// A small seeded generator (xorshift32): every noise source and the dither own one, so a voice
// sounds the same whichever thread renders it and whatever else was rendered before.
class Random {
public:
    explicit Random(uint32_t seed) : state(seed == 0 ? 0x9e3779b9u : seed) {}

    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }

    // Uniform in [0, 1).
    float unit() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }

    // Uniform in [-1, 1).
    float bipolar() { return unit() * 2.0f - 1.0f; }

private:
    uint32_t state;
};

} // namespace soundtrack
