#pragma once
// The decoder's bit input: packed bytes are read most significant bit first, through a 24-bit peek
// that yields the next 16 bits. The buffer is filled in 8160-byte slices after a 32-byte carry-over, and
// the refill points keep every peek inside it.

#include "archive_buffer.h"

#include <cstdint>

struct Rar20BitInput {
    static constexpr std::int32_t bufferSize = 8192;
    static constexpr std::int32_t carrySize = 32;

    std::uint8_t input[bufferSize + 4] = {}; // packed bytes; past readTop always zero (the 4 are a guard)
    std::int32_t inAddr = 0;                 // byte of the next unread bit
    std::int32_t inBit = 0;                  // bit within that byte, 0 = most significant
    std::uint16_t bitField = 0;              // the last 16 bits peeked
    std::int32_t readTop = 0;                // valid bytes in input

    // The next 16 bits, without consuming them.
    std::uint32_t getBits() {
        const std::uint32_t three = (std::uint32_t{input[inAddr]} << 16) |
                                    (std::uint32_t{input[inAddr + 1]} << 8) | input[inAddr + 2];
        bitField = static_cast<std::uint16_t>(three >> (8 - inBit));
        return bitField;
    }

    // The next n bits (n ≤ 16) as an unsigned number, consumed.
    std::uint32_t takeBits(int n) {
        const std::uint32_t value = n == 0 ? 0 : getBits() >> (16 - n);
        addBits(n);
        return value;
    }

    void addBits(int n) {
        inAddr += (inBit + n) >> 3;
        inBit = (inBit + n) & 7;
    }

    // Bits consumed beyond the valid bytes: the stream ended inside the last step.
    bool overrun() const { return std::int64_t{inAddr} * 8 + inBit > std::int64_t{readTop} * 8; }

    void firstFill(PackedSource& source);
    void fillInput(PackedSource& source);
};
