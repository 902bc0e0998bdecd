#include "collada/base64.h"

#include <array>
#include <cstring>

namespace nsDedoZudazu::nsColladaParser {

namespace {

constexpr std::uint8_t notInAlphabet = 0xFF;

constexpr std::array<std::uint8_t, 128> makeAlphabetTable() {
    std::array<std::uint8_t, 128> table{};
    table.fill(notInAlphabet);
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::uint8_t i = 0; i < 64; ++i)
        table[static_cast<std::size_t>(alphabet[i])] = i;
    return table;
}

constexpr std::array<std::uint8_t, 128> alphabetValue = makeAlphabetTable();

// Collects decoded bytes into little-endian words, stopping when every word is filled.
struct WordWriter {
    unsigned char* storage;  // the words being filled
    std::size_t count;       // words in storage
    std::size_t written = 0; // complete words written
    std::uint32_t word = 0;  // the bytes of the next word so far
    int bytes = 0;           // bytes in word

    bool full() const { return written >= count; }
    void put(std::uint32_t byte) {
        if (full())
            return;
        word |= byte << (8 * bytes);
        if (++bytes == 4)
            flush();
    }
    // Writes the word being filled (its missing bytes zero) and moves on.
    void flush() {
        if (full())
            return;
        std::memcpy(storage + 4 * written++, &word, 4);
        word = 0;
        bytes = 0;
    }
};

} // namespace

std::size_t decodeBase64Words(const wchar_t* content, void* storage, std::size_t count) {
    if (storage == nullptr || count == 0)
        return 0;
    WordWriter out{static_cast<unsigned char*>(storage), count};
    std::uint32_t group = 0; // the alphabet values of the current group, six bits each
    int held = 0;            // alphabet characters in group
    // Characters beyond ASCII are outside the alphabet, as their ANSI (UTF-8) bytes would be.
    for (const wchar_t* p = content; *p != 0 && !out.full(); ++p) {
        const auto c = static_cast<std::uint32_t>(*p);
        if (c >= 128 || alphabetValue[c] == notInAlphabet)
            continue;
        group = (group << 6) | alphabetValue[c];
        if (++held == 4) {
            out.put(group >> 16);
            out.put((group >> 8) & 0xFF);
            out.put(group & 0xFF);
            group = 0;
            held = 0;
        }
    }
    if (held == 3) {
        out.put(group >> 10);
        out.put((group >> 2) & 0xFF);
    } else if (held == 2) {
        out.put(group >> 4);
    }
    if (out.bytes > 0)
        out.flush();
    const std::size_t filled = out.written;
    while (!out.full())
        out.flush();
    return filled;
}

} // namespace nsDedoZudazu::nsColladaParser
