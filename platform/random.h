#pragma once
// The show's one random sequence: MT19937 from its reference seed 5489, never reseeded, so every run
// draws the same numbers in the same order.

#include <cstdint>

namespace VAREVOZAZ {

std::uint32_t randomUInt();
float randomSigned(); // in [−1, 1]: both steps round to single precision
double randomUnit();  // in [0, 1): the reference 53-bit construction from two outputs

// The single-precision steps of randomSigned, for a given generator output.
float signedFromUInt(std::uint32_t value);

} // namespace VAREVOZAZ
