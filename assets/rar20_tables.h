#pragma once
// The fixed alphabets and extra-bit tables of RAR 2.0 compression, shared by the decoder and the
// packer's encoder. Each base table is derived from its extra-bit table: a code's base is the previous
// base plus the number of values the previous code's extra bits can add.

#include <array>
#include <cstdint>

namespace Rar20 {

inline constexpr std::uint32_t windowSize = 1u << 20; // the sliding window, 1 MiB
inline constexpr std::uint32_t windowMask = windowSize - 1;

// Sizes of the code alphabets.
inline constexpr int literalCodes = 298;     // LD: literals, repeats, short matches, new tables, matches
inline constexpr int distanceCodes = 48;     // DD: distance slots of new-distance matches
inline constexpr int repeatLengthCodes = 28; // RD: length slots of matches at a remembered distance
inline constexpr int bitLengthCodes = 19;    // BD: the code that transmits the other tables' lengths
inline constexpr int audioCodes = 257;       // MD: 256 deltas and "new tables"
inline constexpr int maxChannels = 4;
inline constexpr int lzTableSize = literalCodes + distanceCodes + repeatLengthCodes; // 374 lengths
inline constexpr int oldTableSize = audioCodes * maxChannels;                        // 1028 lengths
inline constexpr int maxCodeLength = 15;

// Symbols of the literal/length alphabet.
inline constexpr int repeatLastMatch = 256;  // last length at the last distance
inline constexpr int firstOldDistance = 257; // 257…260: one of the four remembered distances
inline constexpr int firstShortMatch = 261;  // 261…268: two bytes at a short distance
inline constexpr int newTables = 269;        // a table set follows
inline constexpr int firstNewMatch = 270;    // 270…297: length slot 0…27, then a distance slot
inline constexpr int audioNewTables = 256;   // in the audio alphabet

template <std::size_t N>
constexpr std::array<std::uint32_t, N> basesFromBits(const std::array<std::uint8_t, N>& bits) {
    std::array<std::uint32_t, N> base{};
    for (std::size_t k = 1; k < N; ++k)
        base[k] = base[k - 1] + (1u << bits[k - 1]);
    return base;
}

// Lengths: eight single values, then four slots each of 1 … 5 extra bits.
constexpr std::array<std::uint8_t, 28> makeLengthBits() {
    std::array<std::uint8_t, 28> bits{};
    for (int k = 8; k < 28; ++k)
        bits[k] = static_cast<std::uint8_t>((k - 4) / 4);
    return bits;
}

// Distances: four single values, pairs of slots with 1 … 15 extra bits, then fourteen 16-bit slots.
constexpr std::array<std::uint8_t, 48> makeDistanceBits() {
    std::array<std::uint8_t, 48> bits{};
    for (int k = 4; k < 48; ++k)
        bits[k] = static_cast<std::uint8_t>(k < 36 ? (k - 2) / 2 : 16);
    return bits;
}

inline constexpr std::array<std::uint8_t, 28> lengthBits = makeLengthBits();
inline constexpr std::array<std::uint32_t, 28> lengthBase = basesFromBits(lengthBits);
inline constexpr std::array<std::uint8_t, 48> distanceBits = makeDistanceBits();
inline constexpr std::array<std::uint32_t, 48> distanceBase = basesFromBits(distanceBits);
inline constexpr std::array<std::uint8_t, 8> shortDistanceBits = {2, 2, 3, 4, 5, 6, 6, 6};
inline constexpr std::array<std::uint32_t, 8> shortDistanceBase = basesFromBits(shortDistanceBits);

static_assert(lengthBase[8] == 8 && lengthBase[27] == 224);
static_assert(distanceBase[36] == 262144 && distanceBase[47] == 983040);
static_assert(shortDistanceBase[7] == 192);

// Matches get longer with distance: a far match must save more to be worth its distance bits.
// New-distance matches gain one byte from 0x2000 on and another from 0x40000 on.
constexpr std::uint32_t newMatchBonus(std::uint32_t distance) {
    return (distance >= 0x2000 ? 1u : 0u) + (distance >= 0x40000 ? 1u : 0u);
}
// Matches at a remembered distance gain a byte already from 0x101 on.
constexpr std::uint32_t oldMatchBonus(std::uint32_t distance) {
    return (distance >= 0x101 ? 1u : 0u) + newMatchBonus(distance);
}

} // namespace Rar20
