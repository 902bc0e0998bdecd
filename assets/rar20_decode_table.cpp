#include "rar20_decode_table.h"

#include <algorithm>

void makeDecodeTable(const std::uint8_t* lengths, int count, Rar20DecodeTable& table) {
    count = std::min(count, Rar20DecodeTable::capacity);
    std::uint32_t lengthCount[16] = {};
    for (int i = 0; i < count; ++i)
        ++lengthCount[lengths[i] & 15];
    lengthCount[0] = 0;

    table.decodeLen[0] = 0;
    table.decodePos[0] = 0;
    std::uint32_t codes = 0; // codes of this length and shorter, counted at this length's resolution
    for (int length = 1; length < 16; ++length) {
        codes = 2 * (codes + lengthCount[length]);
        table.decodeLen[length] = std::min<std::uint32_t>(codes << (15 - length), 0xFFFF);
        table.decodePos[length] = table.decodePos[length - 1] + lengthCount[length - 1];
    }

    std::uint32_t next[16];
    std::copy(table.decodePos, table.decodePos + 16, next);
    std::fill(table.decodeNum, table.decodeNum + Rar20DecodeTable::capacity, 0u);
    for (int symbol = 0; symbol < count; ++symbol) {
        const int length = lengths[symbol] & 15;
        if (length != 0)
            table.decodeNum[next[length]++] = static_cast<std::uint32_t>(symbol);
    }
    table.maxNum = count;

    // Below decodeLen[quickBits] a code is at most quickBits long, and every limit it is compared with
    // is a multiple of the prefix step (or 0xFFFF, above every even value): the prefix decides it.
    constexpr int quick = Rar20DecodeTable::quickBits;
    for (std::uint32_t prefix = 0; prefix < (1u << quick); ++prefix) {
        int length = 0;
        table.quickSymbol[prefix] =
            static_cast<std::uint16_t>(searchSymbol(table, prefix << (16 - quick), length));
        table.quickLength[prefix] = static_cast<std::uint8_t>(length);
    }
}
