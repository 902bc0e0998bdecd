/*
 * Turns coded prediction errors back into bytes, and bytes into errors, through one shared
 * predictor. decodeAudio ages the channel's deltas, predicts, subtracts the error and records the
 * new delta; audioDeltaFor makes the same prediction from the state before that ageing. Bytes must
 * be decoded in stream order, since each one shapes the next prediction.
 */
#include "rar20_audio.h"

#include <cstdlib>

namespace {

std::int32_t predict(const Rar20AudioChannel& v, std::int32_t channelDelta, std::int32_t d1, std::int32_t d2,
                     std::int32_t d3, std::int32_t d4) {
    // The weights count in eighths, so lastChar is scaled by 8 to match and the shift takes the
    // scale out again.
    const std::int32_t sum =
        8 * v.lastChar + v.K1 * d1 + v.K2 * d2 + v.K3 * d3 + v.K4 * d4 + v.K5 * channelDelta;
    return (sum >> 3) & 0xFF;
}

std::int32_t signedByte(std::int32_t value) {
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(value));
}

// m = 1, 3, 5, 7, 9 lower a weight, m = 2, 4, … raise it; m = 0 (no adjustment) keeps them all.
void adjustWeights(Rar20AudioChannel& v) {
    int best = 0;
    for (int i = 1; i < 11; ++i)
        if (v.dif[i] < v.dif[best])
            best = i;
    for (std::int32_t& d : v.dif)
        d = 0;
    if (best == 0)
        return;
    std::int32_t* weights[5] = {&v.K1, &v.K2, &v.K3, &v.K4, &v.K5};
    // Each weight owns two neighbouring adjustments: best 3 and 4 both give index 1, K2, which 3
    // lowers and 4 raises.
    std::int32_t& weight = *weights[(best - 1) / 2];
    if (best % 2 == 1 && weight >= -16)
        --weight;
    else if (best % 2 == 0 && weight < 16)
        ++weight;
}

} // namespace

std::uint8_t decodeAudio(Rar20AudioChannel& v, std::int32_t& channelDelta, std::int32_t delta) {
    ++v.byteCount;
    v.D4 = v.D3;
    v.D3 = v.D2;
    v.D2 = v.lastDelta - v.D1;
    v.D1 = v.lastDelta;
    const std::int32_t predicted = predict(v, channelDelta, v.D1, v.D2, v.D3, v.D4);
    const std::int32_t ch = predicted - delta;

    // Scaled by 8 like the sum in predict, so one step of a weight shifts the error by exactly one
    // delta.
    const std::int32_t d = signedByte(delta) * 8;
    const std::int32_t candidates[11] = {d,        d - v.D1,         d + v.D1,        d - v.D2,
                                         d + v.D2, d - v.D3,         d + v.D3,        d - v.D4,
                                         d + v.D4, d - channelDelta, d + channelDelta};
    for (int i = 0; i < 11; ++i)
        v.dif[i] += std::abs(candidates[i]);

    channelDelta = v.lastDelta = signedByte(ch - v.lastChar);
    v.lastChar = ch;
    if ((v.byteCount & 0x1F) == 0)
        adjustWeights(v);
    return static_cast<std::uint8_t>(ch & 0xFF);
}

std::int32_t audioDeltaFor(const Rar20AudioChannel& v, std::int32_t channelDelta, std::uint8_t value) {
    // D1 and D2 as decodeAudio will have them after its shift; the stored D2 and D3 then act as D3
    // and D4.
    const std::int32_t d1 = v.lastDelta;
    const std::int32_t d2 = v.lastDelta - v.D1;
    const std::int32_t predicted = predict(v, channelDelta, d1, d2, v.D2, v.D3);
    return (predicted - value) & 0xFF;
}
