#pragma once
// Canonical Huffman decoding as RAR 2.0 transmits it: only the code lengths are sent; codes of one
// length are consecutive numbers, shorter codes come first, and symbols of one length are in value order.

#include "rar20_bit_input.h"

#include <cstdint>

struct Rar20DecodeTable {
    static constexpr int capacity = 298; // the largest alphabet

    std::int32_t maxNum = 0;                // symbols in the alphabet
    std::uint32_t decodeLen[16] = {};       // per length: one past the largest left-justified 16-bit code
    std::uint32_t decodePos[16] = {};       // per length: index in decodeNum of its first symbol
    std::uint32_t decodeNum[capacity] = {}; // symbols ordered by code length, then by value

    // A shortcut for codes of up to quickBits bits, indexed by the next quickBits bits of input: what
    // the search below would find for them. Built from the fields above.
    static constexpr int quickBits = 10;
    std::uint8_t quickLength[1 << quickBits] = {};  // bits of the code that starts with this prefix
    std::uint16_t quickSymbol[1 << quickBits] = {}; // its symbol
};

// Where the limit search ends for the 16 bits `n`, and the symbol it finds.
inline std::uint32_t searchSymbol(const Rar20DecodeTable& table, std::uint32_t n, int& length) {
    length = 1;
    while (length < 15 && n >= table.decodeLen[length])
        ++length;
    // Unsigned: a code below the previous limit (possible only in a broken table) wraps far past maxNum.
    std::uint32_t index = table.decodePos[length] + ((n - table.decodeLen[length - 1]) >> (16 - length));
    if (index >= static_cast<std::uint32_t>(table.maxNum))
        index = 0;
    return table.decodeNum[index];
}

// Builds `table` from `count` code lengths (0 … 15, 0 = unused). Lengths that over- or under-fill the
// code space give a table that still decodes inside its arrays, to meaningless symbols.
void makeDecodeTable(const std::uint8_t* lengths, int count, Rar20DecodeTable& table);

// Decodes one symbol, consuming its code. The lowest of the 16 bits never takes part: limits are
// compared on even values only.
inline std::uint32_t decodeSymbol(Rar20BitInput& in, const Rar20DecodeTable& table) {
    const std::uint32_t n = in.getBits() & 0xFFFE;
    constexpr int quick = Rar20DecodeTable::quickBits;
    if (n < table.decodeLen[quick]) {
        const std::uint32_t prefix = n >> (16 - quick);
        in.addBits(table.quickLength[prefix]);
        return table.quickSymbol[prefix];
    }
    int length = 0;
    const std::uint32_t symbol = searchSymbol(table, n, length);
    in.addBits(length);
    return symbol;
}
