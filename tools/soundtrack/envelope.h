#pragma once

namespace soundtrack {

// Attack-decay-sustain-release envelope as a pure function of time since the note began, so a voice
// can be rendered from any sample without running state. Times in seconds; attack and decay linear
// and exponential respectively, release exponential from the level reached when the note ends.
struct Adsr {
    float attack;
    float decay;   // time constant of the fall to sustain
    float sustain; // level in [0, 1]
    float release; // time constant after the note's end

    float level(float time, float noteLength) const;
    // Time after the note's end at which the release has fallen below -60 dB.
    float tail() const { return release * 6.9f; }
};

} // namespace soundtrack
