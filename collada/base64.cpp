#include "collada/base64.h"

#include <array>
#include <bit>
#include <cstring>

namespace nsDedoZudazu::nsColladaParser {

static_assert(std::endian::native == std::endian::little);

namespace {

constexpr std::uint8_t notInAlphabet = 0xFF;

// Indexed by the character; every character from 255 on looks up the last entry.
constexpr std::array<std::uint8_t, 256> makeAlphabetTable() {
    std::array<std::uint8_t, 256> table{};
    table.fill(notInAlphabet);
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::uint8_t i = 0; i < 64; ++i)
        table[static_cast<std::size_t>(alphabet[i])] = i;
    return table;
}

constexpr std::array<std::uint8_t, 256> alphabetValue = makeAlphabetTable();

// Six-bit value of an alphabet character, notInAlphabet for any other; characters beyond ASCII are
// outside the alphabet, as their ANSI (UTF-8) bytes would be.
std::uint32_t valueOf(wchar_t c) {
    const auto code = static_cast<std::uint32_t>(c);
    return alphabetValue[code < 255 ? code : 255];
}

// Decoded bytes, kept while there is room for them.
struct ByteWriter {
    unsigned char* storage; // the words being filled, as bytes
    std::size_t capacity;   // bytes in storage
    std::size_t written = 0;

    bool full() const { return written >= capacity; }
    void put(std::uint32_t byte) {
        if (!full())
            storage[written++] = static_cast<unsigned char>(byte);
    }
    void putGroup(std::uint32_t group) {
        put(group >> 16);
        put((group >> 8) & 0xFF);
        put(group & 0xFF);
    }
};

// Whole groups of four alphabet characters while their three bytes fit: the run between line breaks
// of an encoded array. Stops before anything else; the zero terminator is outside the alphabet, so no
// character past it is read.
const wchar_t* decodeRun(const wchar_t* p, ByteWriter& out) {
    unsigned char* bytes = out.storage + out.written;
    unsigned char* const last = out.storage + out.capacity - 3; // capacity is at least one word
    while (bytes <= last) {
        const std::uint32_t a = valueOf(p[0]);
        if (a == notInAlphabet)
            break;
        const std::uint32_t b = valueOf(p[1]);
        if (b == notInAlphabet)
            break;
        const std::uint32_t c = valueOf(p[2]);
        if (c == notInAlphabet)
            break;
        const std::uint32_t d = valueOf(p[3]);
        if (d == notInAlphabet)
            break;
        const std::uint32_t group = a << 18 | b << 12 | c << 6 | d;
        bytes[0] = static_cast<unsigned char>(group >> 16);
        bytes[1] = static_cast<unsigned char>(group >> 8);
        bytes[2] = static_cast<unsigned char>(group);
        bytes += 3;
        p += 4;
    }
    out.written = static_cast<std::size_t>(bytes - out.storage);
    return p;
}

} // namespace

// The words are little-endian, as is every host this runs on, so the decoded bytes go to storage in
// their order.
std::size_t decodeBase64Words(const wchar_t* content, void* storage, std::size_t count) {
    if (storage == nullptr || count == 0)
        return 0;
    ByteWriter out{static_cast<unsigned char*>(storage), count * 4};
    std::uint32_t group = 0; // the alphabet values of the current group, six bits each
    int held = 0;            // alphabet characters in group
    const wchar_t* p = content;
    while (*p != 0 && !out.full()) {
        if (held == 0)
            p = decodeRun(p, out);
        if (*p == 0 || out.full())
            break;
        const std::uint32_t value = valueOf(*p++);
        if (value == notInAlphabet)
            continue;
        group = (group << 6) | value;
        if (++held == 4) {
            out.putGroup(group);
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
    const std::size_t filled = (out.written + 3) / 4;
    std::memset(out.storage + out.written, 0, out.capacity - out.written);
    return filled;
}

} // namespace nsDedoZudazu::nsColladaParser
