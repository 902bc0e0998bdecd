#pragma once
// The position-only XOR scrambling of the packed asset resource. Each pass XORs every byte with a mask
// that depends only on its position, so running all three passes twice restores the input: the same
// routine scrambles the archive at build time and unscrambles it at start-up.

#include <cstdint>

// One of the three passes (1, 2 or 3) over `length` bytes, in place.
void descramblePass(std::uint8_t* data, std::uint32_t length, int pass);

// All three passes in order.
void descrambleAll(std::uint8_t* data, std::uint32_t length);
