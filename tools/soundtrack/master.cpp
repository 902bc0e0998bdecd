/*
 * Measures how loud a stereo mix sounds, brings it to a target loudness under a peak ceiling, and
 * converts it to 16-bit samples. The mastering step measures the untouched mix for a first gain,
 * then repeatedly scales a fresh copy, limits it and measures again, because limiting changes the
 * loudness the gain was meant to reach. Filters and limiter state live inside each call, so
 * nothing carries over from one pass to the next. The dither conversion is a separate last step
 * for the caller to run.
 */
#include "master.h"

#include "filter.h"
#include "random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <limits>
#include <numbers>

namespace soundtrack {
namespace {

// The two stages of the K-weighting, designed for any sample rate from their analogue prototypes.
std::array<Biquad, 2> kWeighting(double sampleRate) {
    // The tangent prewarps the corner frequency for the bilinear transform, so it lands at the
    // same place at any sample rate. k, q and a0 are reused for the second stage, so the shelf has
    // to be built before they are overwritten.
    double k = std::tan(std::numbers::pi * 1681.974450955533 / sampleRate);
    double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    double vb = std::pow(vh, 0.4996667741545416);
    double q = 0.7071752369554196;
    double a0 = 1.0 + k / q + k * k;
    Biquad shelf{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    k = std::tan(std::numbers::pi * 38.13547087602444 / sampleRate);
    q = 0.5003270373238773;
    a0 = 1.0 + k / q + k * k;
    // The numerator sums to zero, so a constant offset in the audio adds nothing to the measured
    // loudness.
    Biquad highPass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    return {shelf, highPass};
}

// Takes the mean squares of both channels added together: 1.0 gives -0.691 and 0.1 gives -10.691.
double blockLoudness(double meanSquare) {
    return -0.691 + 10.0 * std::log10(meanSquare);
}

} // namespace

double integratedLoudness(const StereoBuffer& audio, float sampleRate) {
    std::array<Biquad, 2> left = kWeighting(sampleRate);
    std::array<Biquad, 2> right = kWeighting(sampleRate);
    size_t hop = static_cast<size_t>(sampleRate * 0.1f);
    std::vector<double> hopEnergy;
    double energy = 0.0;
    for (size_t i = 0; i < audio.frames(); ++i) {
        double l = left[1].process(left[0].process(audio.left[i]));
        double r = right[1].process(right[0].process(audio.right[i]));
        energy += l * l + r * r;
        // Only complete hops are stored; a remainder shorter than 100 ms at the end is not
        // measured.
        if ((i + 1) % hop == 0) {
            hopEnergy.push_back(energy);
            energy = 0.0;
        }
    }
    std::vector<double> blocks;
    // Each block is the sum of four neighbouring hops, so block starts lie 100 ms apart. Audio
    // with fewer than four hops yields no block and is reported as -infinity, like silence.
    for (size_t i = 3; i < hopEnergy.size(); ++i) {
        double sum = hopEnergy[i - 3] + hopEnergy[i - 2] + hopEnergy[i - 1] + hopEnergy[i];
        double meanSquare = sum / static_cast<double>(4 * hop);
        if (meanSquare > 0.0 && blockLoudness(meanSquare) > -70.0) {
            blocks.push_back(meanSquare);
        }
    }
    if (blocks.empty()) {
        return -std::numeric_limits<double>::infinity();
    }
    double mean = 0.0;
    for (double block : blocks) {
        mean += block;
    }
    // The mean is taken over energies, not decibels. Blocks of 0.1 and 0.001 average 0.0505, about
    // -13.7, so the gate is about -23.7; the quiet block at -30.7 drops out and the result is
    // -10.7.
    double relativeGate = blockLoudness(mean / static_cast<double>(blocks.size())) - 10.0;
    double gated = 0.0;
    size_t count = 0;
    for (double block : blocks) {
        if (blockLoudness(block) > relativeGate) {
            gated += block;
            ++count;
        }
    }
    // count is at least 1 here, since the loudest block is never below the mean and the gate lies
    // 10 below that.
    return blockLoudness(gated / static_cast<double>(count));
}

void limit(StereoBuffer& audio, float ceiling, float lookAheadSeconds, float releaseSeconds,
           float sampleRate) {
    size_t frames = audio.frames();
    size_t window = std::max<size_t>(1, static_cast<size_t>(lookAheadSeconds * sampleRate));
    // Share of the remaining distance to 1 regained per sample; after releaseSeconds the distance
    // has shrunk to 1/e.
    float recovery = 1.0f - std::exp(-1.0f / (releaseSeconds * sampleRate));
    // Target gain with release: never above what the sample needs, recovering slowly towards 1.
    std::vector<float> target(frames);
    float held = 1.0f;
    for (size_t i = 0; i < frames; ++i) {
        float peak = std::max(std::abs(audio.left[i]), std::abs(audio.right[i]));
        // With a ceiling of 0.5, a peak of 2.0 needs a gain of 0.25. Both channels share one gain,
        // so the stereo image does not shift.
        float needed = peak > ceiling ? ceiling / peak : 1.0f;
        held = std::min(needed, held + (1.0f - held) * recovery);
        target[i] = held;
    }
    // Minimum over the look-ahead window ending at each sample (ascending deque of candidates).
    std::vector<float> minimum(frames);
    std::deque<size_t> candidates;
    for (size_t i = 0; i < frames; ++i) {
        // An earlier index whose target is not lower can never be the minimum again, because the
        // new one stays in the window longer.
        while (!candidates.empty() && target[candidates.back()] >= target[i]) {
            candidates.pop_back();
        }
        candidates.push_back(i);
        // Indices in the deque ascend, so at most one expires per step. With window at least 1,
        // the index just pushed always remains.
        if (candidates.front() + window <= i) {
            candidates.pop_front();
        }
        minimum[i] = target[candidates.front()];
    }
    // Average of the minima over the window starting at each sample: each of them already covers
    // this sample, so the average cannot exceed its target.
    double sum = 0.0;
    for (size_t i = 0; i < std::min(window, frames); ++i) {
        sum += static_cast<double>(minimum[i]);
    }
    for (size_t i = 0; i < frames; ++i) {
        size_t count = std::min(window, frames - i);
        // The running sum collects rounding errors, so the gain is capped at the target
        // explicitly.
        float gain = std::min(static_cast<float>(sum / static_cast<double>(count)), target[i]);
        audio.left[i] = std::clamp(audio.left[i] * gain, -ceiling, ceiling);
        audio.right[i] = std::clamp(audio.right[i] * gain, -ceiling, ceiling);
        sum -= static_cast<double>(minimum[i]);
        if (i + window < frames) {
            sum += static_cast<double>(minimum[i + window]);
        }
    }
}

float master(StereoBuffer& audio, float targetLufs, float ceilingDb, float sampleRate) {
    float ceiling = std::pow(10.0f, ceilingDb / 20.0f);
    double unlimited = integratedLoudness(audio, sampleRate);
    if (!std::isfinite(unlimited)) {
        return 1.0f;
    }
    // First guess from the unlimited mix; the limiter then takes a little loudness away, so the
    // gain is refined on the limited result until it meets the target.
    float gain = static_cast<float>(std::pow(10.0, (static_cast<double>(targetLufs) - unlimited) / 20.0));
    float applied = gain;
    StereoBuffer limited;
    for (int pass = 0; pass < 4; ++pass) {
        // Every pass starts from the unlimited mix, so gain is always the total gain and limiting
        // is never stacked.
        limited = audio;
        for (size_t i = 0; i < limited.frames(); ++i) {
            limited.left[i] *= gain;
            limited.right[i] *= gain;
        }
        limit(limited, ceiling, 0.005f, 0.12f, sampleRate);
        // Remembered before gain is refined again, so the returned value belongs to the buffer
        // that is kept, even when the fourth pass ends outside the tolerance.
        applied = gain;
        double error = static_cast<double>(targetLufs) - integratedLoudness(limited, sampleRate);
        if (std::abs(error) < 0.05) {
            break;
        }
        gain *= static_cast<float>(std::pow(10.0, error / 20.0));
    }
    audio = std::move(limited);
    return applied;
}

std::vector<int16_t> ditherTo16Bit(const StereoBuffer& audio, uint32_t seed) {
    Random random(seed);
    std::vector<int16_t> out(audio.frames() * 2);
    for (size_t i = 0; i < audio.frames(); ++i) {
        for (size_t channel = 0; channel < 2; ++channel) {
            float value = (channel == 0 ? audio.left[i] : audio.right[i]) * 32767.0f;
            // The difference of two draws has a triangular distribution around zero. Each channel
            // gets its own pair.
            float noise = random.unit() - random.unit();
            // Clamping after the noise is added keeps the cast in range at full scale; -32768 is
            // never produced.
            float rounded = std::round(std::clamp(value + noise, -32767.0f, 32767.0f));
            out[2 * i + channel] = static_cast<int16_t>(rounded);
        }
    }
    return out;
}

} // namespace soundtrack
