#pragma once

#include "voice.h"

#include <cstdint>
#include <vector>

namespace soundtrack {

// Integrated loudness in LUFS (K-weighting, 400 ms blocks with 75 % overlap, absolute gate at
// -70 LUFS and relative gate 10 LU below the ungated mean); -inf for silence.
double integratedLoudness(const StereoBuffer& audio, float sampleRate);

// Look-ahead peak limiter: the gain reaches its target before a peak arrives (a moving minimum over
// the look-ahead, then a moving average of the same length, which can only stay below the target)
// and recovers with the release time constant. Afterwards no sample exceeds the ceiling.
void limit(StereoBuffer& audio, float ceiling, float lookAheadSeconds, float releaseSeconds,
           float sampleRate);

// Scales the mix and limits it so that its integrated loudness meets the target; returns the gain.
float master(StereoBuffer& audio, float targetLufs, float ceilingDb, float sampleRate);

// Interleaved 16-bit samples with triangular dither from a seeded generator.
std::vector<int16_t> ditherTo16Bit(const StereoBuffer& audio, uint32_t seed);

} // namespace soundtrack
