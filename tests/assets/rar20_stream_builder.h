#pragma once
// Writes RAR 2.0 streams symbol by symbol for the decoder's tests. Every table uses codes of one fixed
// length, so a symbol's code is its own value: the code-length code gives 5 bits to all 19 symbols,
// LD 9 bits (or another length chosen by a table set) to each of its 298 symbols, DD 6 bits, RD 5 bits,
// and an audio channel 9 bits.

#include <bit_writer.h>
#include <rar20_tables.h>

#include <cstdint>
#include <vector>

class Rar20StreamBuilder {
public:
    // A stream that starts with the tables a previous member left in force: LD codes of that length.
    explicit Rar20StreamBuilder(int literalLength = 9) : literalBits_(literalLength) {}

    // An LZ table set giving every literal/length symbol literalLength bits; `keepOld` sets the header
    // bit that makes the lengths deltas to the previous set's.
    void lzTables(bool keepOld = false, int literalLength = 9) {
        out.put(keepOld ? 1 : 0, 2);
        bitLengthCode();
        lengths(298, keepOld ? (literalLength - literalBits_ + 16) % 16 : literalLength);
        lengths(48, keepOld ? 0 : 6);
        lengths(28, keepOld ? 0 : 5);
        literalBits_ = literalLength;
    }

    void audioTables(int channels) {
        out.put(2, 2);
        out.put(static_cast<std::uint32_t>(channels - 1), 2);
        bitLengthCode();
        for (int c = 0; c < channels; ++c)
            lengths(257, 9);
    }

    // A table set whose first code-length symbol is "repeat the previous length".
    void tablesStartingWithRepeat() {
        out.put(0, 2);
        bitLengthCode();
        out.put(16, 5);
        out.put(0, 2);
    }

    void literal(int byte) { symbol(byte); }
    void symbol(int s) { out.put(static_cast<std::uint32_t>(s), literalBits_); }
    void audioDelta(int delta) { out.put(static_cast<std::uint32_t>(delta), 9); }

    // A new-distance match (symbols 270…297) with the length code's value and the distance as coded.
    void newMatch(int lengthSlot, std::uint32_t lengthExtra, int lengthBits, int distanceSlot,
                  std::uint32_t distanceExtra, int distanceBits) {
        symbol(270 + lengthSlot);
        out.put(lengthExtra, lengthBits);
        out.put(static_cast<std::uint32_t>(distanceSlot), 6);
        out.put(distanceExtra, distanceBits);
    }

    // A new-distance match of `length` bytes (3 … 258 before the distance's bonus) at `distance`.
    void match(std::uint32_t length, std::uint32_t distance) {
        const std::uint32_t lengthCode = length - 3 - Rar20::newMatchBonus(distance);
        int l = 27;
        while (Rar20::lengthBase[l] > lengthCode)
            --l;
        int d = 47;
        while (Rar20::distanceBase[d] > distance - 1)
            --d;
        newMatch(l, lengthCode - Rar20::lengthBase[l], Rar20::lengthBits[l], d,
                 distance - 1 - Rar20::distanceBase[d], Rar20::distanceBits[d]);
    }

    // A match at remembered distance `back` (1…4) with a repeat-length slot.
    void oldMatch(int back, int lengthSlot) {
        symbol(256 + back);
        out.put(static_cast<std::uint32_t>(lengthSlot), 5);
    }

    // The stream, with the packer's three zero bytes after it unless `pad` is false.
    std::vector<std::uint8_t> finish(bool pad = true) {
        std::vector<std::uint8_t> bytes = out.finish();
        bytes.insert(bytes.end(), pad ? 3 : 0, 0);
        return bytes;
    }

    BitWriter out;

private:
    int literalBits_; // the code length of every LD symbol in the tables last written

    void bitLengthCode() {
        for (int i = 0; i < 19; ++i)
            out.put(5, 4);
    }
    void lengths(int count, int length) {
        for (int i = 0; i < count; ++i)
            out.put(static_cast<std::uint32_t>(length), 5);
    }
};
