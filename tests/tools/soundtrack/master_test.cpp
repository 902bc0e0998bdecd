/*
 * Checks loudness measurement, limiting, mastering and dithering on generated sine waves, whose
 * levels follow from their formula, so no reference recordings are needed. The processing steps
 * change the buffer in place, so a test that compares with the input generates it a second time.
 */
#include "master.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using soundtrack::StereoBuffer;

constexpr float sampleRate = 44100.0f;

// Both channels carry the same signal. The frame count is cut to a whole number.
StereoBuffer sine(float amplitude, float hz, float seconds) {
    StereoBuffer buffer(static_cast<size_t>(seconds * sampleRate));
    for (size_t i = 0; i < buffer.frames(); ++i) {
        float value =
            amplitude * std::sin(2.0f * std::numbers::pi_v<float> * hz * static_cast<float>(i) / sampleRate);
        buffer.left[i] = value;
        buffer.right[i] = value;
    }
    return buffer;
}

float peakOf(const StereoBuffer& buffer) {
    float peak = 0.0f;
    for (size_t i = 0; i < buffer.frames(); ++i) {
        peak = std::max({peak, std::abs(buffer.left[i]), std::abs(buffer.right[i])});
    }
    return peak;
}

// K-weighting is +0.69 dB at 1 kHz, which the -0.691 of the definition cancels: a sine of peak
// level L dBFS in both channels measures L LUFS.
TEST(IntegratedLoudness, OfAOneKilohertzSineIsItsPeakLevel) {
    for (float level : {-30.0f, -20.0f, -6.0f}) {
        // Turns decibels into an amplitude: -20 becomes 10^-1 = 0.1.
        StereoBuffer tone = sine(std::pow(10.0f, level / 20.0f), 997.0f, 3.0f);
        EXPECT_NEAR(soundtrack::integratedLoudness(tone, sampleRate), level, 0.05) << level << " dBFS";
    }
}

// Blocks more than 10 LU below the ungated mean do not count; the few blocks that straddle the
// change from -20 to -50 dBFS still do, and pull the result a little below -20.
TEST(IntegratedLoudness, GatesSilenceAndQuietPassages) {
    StereoBuffer tone = sine(0.1f, 997.0f, 4.0f);
    // 10^-1.5 lowers the amplitude by 30 dB, which takes the tone from -20 to -50 dBFS.
    StereoBuffer quiet = sine(0.1f * std::pow(10.0f, -1.5f), 997.0f, 4.0f);
    StereoBuffer both(tone.frames() * 2);
    std::copy(tone.left.begin(), tone.left.end(), both.left.begin());
    std::copy(tone.right.begin(), tone.right.end(), both.right.begin());
    std::copy(quiet.left.begin(), quiet.left.end(), both.left.begin() + static_cast<long>(tone.frames()));
    std::copy(quiet.right.begin(), quiet.right.end(), both.right.begin() + static_cast<long>(tone.frames()));
    double loudness = soundtrack::integratedLoudness(both, sampleRate);
    EXPECT_LT(loudness, -20.0);
    EXPECT_GT(loudness, -20.3) << "the quiet half would bring an ungated mean below -22";
    // In pure silence no block passes the gate, and the result is expected to be infinite rather
    // than some low number.
    EXPECT_TRUE(std::isinf(soundtrack::integratedLoudness(StereoBuffer(44100), sampleRate)));
}

TEST(Limit, KeepsEverySampleAtOrBelowTheCeilingAndLeavesQuietPartsAlone) {
    StereoBuffer audio = sine(0.25f, 220.0f, 2.0f);
    for (size_t i = 44100; i < 44100 + 2000; ++i) {
        // Raises peaks from 0.25 to 2.0 in the left channel alone, well above the ceiling of 0.8.
        audio.left[i] *= 8.0f; // a burst well over full scale
    }
    soundtrack::limit(audio, 0.8f, 0.005f, 0.1f, sampleRate);
    EXPECT_LE(peakOf(audio), 0.8f);
    StereoBuffer reference = sine(0.25f, 220.0f, 2.0f);
    // The burst begins at sample 44100 and the 0.005 s passed to limit is about 220 samples, so
    // stopping at 40000 leaves a wide margin before any gain change.
    for (size_t i = 0; i < 40000; ++i) {
        ASSERT_FLOAT_EQ(audio.left[i], reference.left[i]) << "sample " << i << " precedes the look-ahead";
    }
}

TEST(Master, ReachesTheTargetLoudnessUnderTheCeiling) {
    StereoBuffer audio = sine(0.05f, 997.0f, 3.0f);
    // The tone starts near -26 LUFS and needs about 12 dB, a gain of roughly 4. Its peak then lies
    // near 0.2, far below the ceiling of 0.84, so the target can be met without heavy limiting.
    float gain = soundtrack::master(audio, -14.0f, -1.5f, sampleRate);
    EXPECT_GT(gain, 1.0f);
    EXPECT_NEAR(soundtrack::integratedLoudness(audio, sampleRate), -14.0, 0.1);
    EXPECT_LE(peakOf(audio), std::pow(10.0f, -1.5f / 20.0f));
}

TEST(Dither, RoundsToSixteenBitsWithinOneStepAndRepeatsForTheSameSeed) {
    StereoBuffer audio = sine(0.5f, 440.0f, 0.1f);
    std::vector<int16_t> first = soundtrack::ditherTo16Bit(audio, 7);
    EXPECT_EQ(first, soundtrack::ditherTo16Bit(audio, 7));
    // A different seed must change the noise; otherwise the seed would have no effect and the
    // equality above would prove little.
    EXPECT_NE(first, soundtrack::ditherTo16Bit(audio, 8));
    for (size_t i = 0; i < audio.frames(); ++i) {
        // Even indices hold the left channel. Rounding accounts for half a step, which leaves one
        // whole step for the noise.
        EXPECT_NEAR(first[2 * i], audio.left[i] * 32767.0f, 1.5f);
    }
}

} // namespace
