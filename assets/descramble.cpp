#include "descramble.h"

#include "scramble_key.h"

namespace {

// Bytes 1 and 3 of every group of four that starts at least three bytes before the end.
void xorOddLanes(std::uint8_t* data, std::uint32_t length) {
    for (std::uint32_t i = 0; i + 3 <= length; i += 4) {
        data[i + 1] ^= ScrambleKey::K1;
        if (i + 3 < length)
            data[i + 3] ^= ScrambleKey::K2;
    }
}

// A running pair: byte j gets K3, then byte j + 1 gets K4, for every j but the last. Written out, the
// first byte carries K3, the last K4 and every byte between both.
void xorRunningPair(std::uint8_t* data, std::uint32_t length) {
    for (std::uint32_t j = 0; j + 1 < length; ++j) {
        data[j] ^= ScrambleKey::K3;
        data[j + 1] ^= ScrambleKey::K4;
    }
}

void xorPosition(std::uint8_t* data, std::uint32_t length) {
    for (std::uint32_t i = 0; i < length; ++i)
        data[i] ^= static_cast<std::uint8_t>(i);
}

} // namespace

void descramblePass(std::uint8_t* data, std::uint32_t length, int pass) {
    if (data == nullptr)
        return;
    if (pass == 1)
        xorOddLanes(data, length);
    else if (pass == 2)
        xorRunningPair(data, length);
    else if (pass == 3)
        xorPosition(data, length);
}

void descrambleAll(std::uint8_t* data, std::uint32_t length) {
    for (int pass = 1; pass <= 3; ++pass)
        descramblePass(data, length, pass);
}
