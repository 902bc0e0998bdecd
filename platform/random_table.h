/*
 * Declares a constant table of 1024 floats with its size.
 */
#pragma once

namespace VAREVOZAZ {

constexpr int randomTableSize = 1024;
extern const float randomTableValues[randomTableSize];

} // namespace VAREVOZAZ
