#pragma once

#include "voice.h"

#include <vector>

namespace soundtrack {

// The two shared effect buses. Both take the mono sum of the tracks' sends and return stereo.

// Ping-pong echo: the left line feeds the right and back, each repeat a little darker.
void addPingPongDelay(const std::vector<float>& send, float delaySeconds, float feedback, float sampleRate,
                      StereoBuffer& out);

// Hall: input diffusion by four all-passes, then an eight-line feedback delay network with a
// Householder mixing matrix and damped lines, decaying by 60 dB in decaySeconds.
void addHall(const std::vector<float>& send, float decaySeconds, float sampleRate, StereoBuffer& out);

} // namespace soundtrack
