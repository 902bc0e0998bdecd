/*
 * Draws integers and scaled floating-point numbers from one shared generator, so each call
 * advances the sequence for all callers.
 */
#include "random.h"

#include <random>

namespace VAREVOZAZ {

namespace {

// Default construction seeds with 5489 through the reference seeding rule.
std::mt19937 sharedGenerator;

} // namespace

std::uint32_t randomUInt() {
    return static_cast<std::uint32_t>(sharedGenerator());
}

float signedFromUInt(std::uint32_t value) {
    const auto unit = static_cast<float>((static_cast<double>(value) + 0.5) * 0x1p-32);
    return unit * 2.0f - 1.0f;
}

float randomSigned() {
    return signedFromUInt(randomUInt());
}

double randomUnit() {
    // Keeps 27 and 26 high bits; 67108864 is 2^26, so together they form a 53-bit integer.
    const std::uint32_t a = randomUInt() >> 5;
    const std::uint32_t b = randomUInt() >> 6;
    return (static_cast<double>(a) * 67108864.0 + static_cast<double>(b)) * 0x1p-53;
}

} // namespace VAREVOZAZ
