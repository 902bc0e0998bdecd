#pragma once
// The scrambler's four key bytes. The program unscrambles its packed resource with them and the packer
// scrambles the archive with the same values, so both include this one header.

#include <cstdint>

namespace ScrambleKey {
inline constexpr std::uint8_t K1 = 0x5A; // XORed into bytes 1 (mod 4)
inline constexpr std::uint8_t K2 = 0xC3; // XORed into bytes 3 (mod 4)
inline constexpr std::uint8_t K3 = 0x96; // first pass of the running pair
inline constexpr std::uint8_t K4 = 0x3D; // second pass of the running pair
} // namespace ScrambleKey
