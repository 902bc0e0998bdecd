#pragma once

#include "pattern.h"
#include "score.h"

#include <cstdint>
#include <vector>

namespace soundtrack {

struct StereoBuffer {
    std::vector<float> left;
    std::vector<float> right;

    explicit StereoBuffer(size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}
    size_t frames() const { return left.size(); }
};

// What a voice needs besides its note: the timing grid, the track's filter automation and a seed of
// its own (noise and detune phases), so every note renders identically on any thread.
struct VoiceContext {
    float sampleRate;
    double samplesPerBeat;
    double originBeat;              // the score beat of the rendered audio's first sample
    size_t bufferStart;             // that audio's sample at which the voice's buffer begins
    const std::vector<Key>* cutoff; // filter opening 0 ... 1, sampled every few milliseconds
    uint32_t seed;

    // Buffer index of a beat: rounded on the whole render's grid, so a note lands on the same
    // sample whichever buffer it is rendered into.
    size_t sampleOf(double beat) const {
        return static_cast<size_t>((beat - originBeat) * samplesPerBeat + 0.5) - bufferStart;
    }
    float opening(size_t sample) const {
        return automationAt(*cutoff, originBeat + static_cast<double>(sample + bufferStart) / samplesPerBeat);
    }
};

// Adds one note of the instrument to the buffer, from the note's start sample on; the note's first
// sample carries its onset exactly.
void renderNote(Instrument instrument, const Note& note, const VoiceContext& context, StereoBuffer& out);

float midiToHz(float pitch);

} // namespace soundtrack
