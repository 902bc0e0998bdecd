#pragma once

#include "score.h"
#include "voice.h"

#include <functional>
#include <string>

namespace soundtrack {

struct MixOptions {
    float sampleRate = 44100.0f;
    double fromBeat = 0.0; // notes starting before this are left out (excerpts)
    double toBeat = -1.0;  // end of the rendered audio; negative = the score's length
    unsigned threads = 6;  // tracks rendered at once; the result does not depend on it
    std::function<void(const std::string&)> progress; // called as each track is finished
};

struct MixResult {
    StereoBuffer audio; // beat fromBeat is sample 0
    std::string error;  // empty on success
};

// Renders every track of the score, applies the sidechain, levels, pans and sends, runs the delay
// and hall buses and sums everything into the unmastered stereo mix.
MixResult mixScore(const Score& score, const MixOptions& options);

} // namespace soundtrack
