#pragma once
// Audio (multimedia) mode: each channel predicts its next byte from a weighted sum of its recent deltas
// and the last delta of any channel, and only the prediction error is coded. Every 32 bytes a channel
// nudges one weight toward the adjustment that would have erred least. The encoder runs the same
// predictor, so both sides share this code.

#include <cstdint>

struct Rar20AudioChannel {
    std::int32_t K1 = 0, K2 = 0, K3 = 0, K4 = 0, K5 = 0; // weights, each kept in −16 … 16
    std::int32_t D1 = 0, D2 = 0, D3 = 0, D4 = 0;         // recent deltas, newest first
    std::int32_t lastDelta = 0;                          // delta of this channel's last byte
    std::int32_t dif[11] = {};                           // error sums of the eleven candidate adjustments
    std::int32_t byteCount = 0;                          // bytes of this channel so far
    std::int32_t lastChar = 0;                           // last reconstructed value, not reduced to 8 bits
};

// The byte that the prediction error `delta` (0 … 255) stands for, updating the channel and the shared
// last delta.
std::uint8_t decodeAudio(Rar20AudioChannel& channel, std::int32_t& channelDelta, std::int32_t delta);

// The error that makes decodeAudio yield `value`, without changing any state.
std::int32_t audioDeltaFor(const Rar20AudioChannel& channel, std::int32_t channelDelta, std::uint8_t value);
