#pragma once

#include <cstdint>

namespace tools {

// SplitMix64: a tiny generator whose sequence is fixed by its seed on every platform and
// compiler, unlike the standard distributions. Content tools draw all their randomness here.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1) with 24 bits, exactly representable as a float.
    float unit() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }

    // Uniform in [lo, hi).
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }

private:
    std::uint64_t state_;
};

// Stateless hash of integer lattice coordinates to [0, 1): value noise and per-cell jitter.
inline float hashUnit(std::uint64_t seed, std::int64_t x, std::int64_t y = 0, std::int64_t z = 0) {
    Random r(seed ^ (static_cast<std::uint64_t>(x) * 0x8DA6B343ull) ^
             (static_cast<std::uint64_t>(y) * 0xD8163841ull) ^
             (static_cast<std::uint64_t>(z) * 0xCB1AB31Full));
    return r.unit();
}

} // namespace tools
