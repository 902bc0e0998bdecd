#include "collada/base64.h"

#include <array>
#include <bit>
#include <cstring>
#include <cwchar>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// Sixteen characters at a time while they are all in the alphabet, lie before end (no terminator is
// among them) and their twelve bytes fit with room to spare: narrowed to bytes (codes from 0x8000
// saturate to 0xFF, outside the alphabet), turned into six-bit values by the offset of their range,
// and merged in pairs and then in fours by multiplication. Stops before anything else.
const wchar_t* decodeBlocks(const wchar_t* p, const wchar_t* end, ByteWriter& out) {
    static_assert(sizeof(wchar_t) == 4);
    auto within = [](__m128i bytes, char first, char span) {
        const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8(first));
        return _mm_cmpeq_epi8(_mm_subs_epu8(offset, _mm_set1_epi8(span)), _mm_setzero_si128());
    };
    unsigned char* bytes = out.storage + out.written;
    while (end - p >= 16 && static_cast<std::size_t>(out.storage + out.capacity - bytes) >= 16) {
        const auto* words = reinterpret_cast<const __m128i*>(p);
        const __m128i characters =
            _mm_packus_epi16(_mm_packs_epi32(_mm_loadu_si128(words), _mm_loadu_si128(words + 1)),
                             _mm_packs_epi32(_mm_loadu_si128(words + 2), _mm_loadu_si128(words + 3)));
        const __m128i upper = within(characters, 'A', 25);
        const __m128i lower = within(characters, 'a', 25);
        const __m128i digit = within(characters, '0', 9);
        const __m128i plus = _mm_cmpeq_epi8(characters, _mm_set1_epi8('+'));
        const __m128i slash = _mm_cmpeq_epi8(characters, _mm_set1_epi8('/'));
        const __m128i alphabet =
            _mm_or_si128(_mm_or_si128(upper, lower), _mm_or_si128(digit, _mm_or_si128(plus, slash)));
        if (_mm_movemask_epi8(alphabet) != 0xFFFF)
            break;
        const __m128i offset =
            _mm_or_si128(_mm_or_si128(_mm_and_si128(upper, _mm_set1_epi8(-'A')),
                                      _mm_and_si128(lower, _mm_set1_epi8(26 - 'a'))),
                         _mm_or_si128(_mm_and_si128(digit, _mm_set1_epi8(52 - '0')),
                                      _mm_or_si128(_mm_and_si128(plus, _mm_set1_epi8(62 - '+')),
                                                   _mm_and_si128(slash, _mm_set1_epi8(63 - '/')))));
        const __m128i values = _mm_add_epi8(characters, offset);
        // Pairs: the first value's six bits above the second's, in each 16-bit lane.
        const __m128i pairs = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(values, _mm_set1_epi16(0x00FF)), 6),
                                           _mm_srli_epi16(values, 8));
        // Fours: the first pair's twelve bits above the second's, in each 32-bit lane.
        const __m128i groups = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00011000));
        alignas(16) std::uint32_t group[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(group), groups);
        for (std::uint32_t value : group) {
            // The three bytes first to last, and a fourth that the next group overwrites.
            const std::uint32_t ordered = (value >> 16 & 0xFF) | (value & 0xFF00) | (value & 0xFF) << 16;
            std::memcpy(bytes, &ordered, sizeof ordered);
            bytes += 3;
        }
        p += 16;
    }
    out.written = static_cast<std::size_t>(bytes - out.storage);
    return p;
}
#else
const wchar_t* decodeBlocks(const wchar_t* p, const wchar_t*, ByteWriter&) {
    return p;
}
#endif

using BlockDecoder = const wchar_t* (*)(const wchar_t*, const wchar_t*, ByteWriter&);

#if defined(__x86_64__)
// Bytes of `bytes` from `first` to `first + span`, as all-ones bytes.
[[gnu::target("avx2")]] __m256i within(__m256i bytes, char first, char span) {
    const __m256i offset = _mm256_sub_epi8(bytes, _mm256_set1_epi8(first));
    return _mm256_cmpeq_epi8(_mm256_subs_epu8(offset, _mm256_set1_epi8(span)), _mm256_setzero_si256());
}

// Thirty-two characters at a time, as decodeBlocks takes sixteen, with the byte shuffles the wider
// registers bring: the groups' bytes put in order and packed together by two permutations. What is
// left goes to decodeBlocks.
[[gnu::target("avx2")]] const wchar_t* decodeWideBlocks(const wchar_t* p, const wchar_t* end,
                                                        ByteWriter& out) {
    // The packs work within each half of a register: the four-character groups come out of order.
    const __m256i groupOrder = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    const __m256i byteOrder =
        _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1,  // each group's three
                         2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1); // bytes, first to last
    const __m256i packOrder = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
    unsigned char* bytes = out.storage + out.written;
    while (end - p >= 32 && static_cast<std::size_t>(out.storage + out.capacity - bytes) >= 32) {
        const auto* words = reinterpret_cast<const __m256i*>(p);
        const __m256i halves = _mm256_packus_epi16(
            _mm256_packs_epi32(_mm256_loadu_si256(words), _mm256_loadu_si256(words + 1)),
            _mm256_packs_epi32(_mm256_loadu_si256(words + 2), _mm256_loadu_si256(words + 3)));
        const __m256i characters = _mm256_permutevar8x32_epi32(halves, groupOrder);
        const __m256i upper = within(characters, 'A', 25);
        const __m256i lower = within(characters, 'a', 25);
        const __m256i digit = within(characters, '0', 9);
        const __m256i plus = _mm256_cmpeq_epi8(characters, _mm256_set1_epi8('+'));
        const __m256i slash = _mm256_cmpeq_epi8(characters, _mm256_set1_epi8('/'));
        const __m256i alphabet = _mm256_or_si256(_mm256_or_si256(upper, lower),
                                                 _mm256_or_si256(digit, _mm256_or_si256(plus, slash)));
        if (_mm256_movemask_epi8(alphabet) != -1)
            break;
        const __m256i offset = _mm256_or_si256(
            _mm256_or_si256(_mm256_and_si256(upper, _mm256_set1_epi8(-'A')),
                            _mm256_and_si256(lower, _mm256_set1_epi8(26 - 'a'))),
            _mm256_or_si256(_mm256_and_si256(digit, _mm256_set1_epi8(52 - '0')),
                            _mm256_or_si256(_mm256_and_si256(plus, _mm256_set1_epi8(62 - '+')),
                                            _mm256_and_si256(slash, _mm256_set1_epi8(63 - '/')))));
        const __m256i values = _mm256_add_epi8(characters, offset);
        // Pairs, the first value's six bits above the second's; then fours, the first pair above.
        const __m256i pairs = _mm256_maddubs_epi16(values, _mm256_set1_epi32(0x01400140));
        const __m256i groups = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));
        const __m256i ordered = _mm256_shuffle_epi8(groups, byteOrder);
        // Twenty-four bytes of data, then eight that the next step overwrites.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes),
                            _mm256_permutevar8x32_epi32(ordered, packOrder));
        bytes += 24;
        p += 32;
    }
    out.written = static_cast<std::size_t>(bytes - out.storage);
    return decodeBlocks(p, end, out);
}

// Chosen once, for the processor the program runs on.
BlockDecoder blockDecoder() {
    static const BlockDecoder chosen = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") ? decodeWideBlocks : decodeBlocks;
    }();
    return chosen;
}
#else
BlockDecoder blockDecoder() {
    return decodeBlocks;
}
#endif

// How far ahead of the decoding the terminator is looked for, so that blocks know where they may read.
constexpr std::size_t blockWindow = 4096;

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
    const wchar_t* known = content; // no terminator in [p, known)
    const BlockDecoder decodeBlockRun = blockDecoder();
    while (*p != 0 && !out.full()) {
        if (held == 0) {
            for (const wchar_t* start = nullptr; start != p;) {
                start = p;
                if (known - p < 16)
                    known = p + wcsnlen(p, blockWindow);
                p = decodeBlockRun(p, known, out);
            }
            p = decodeRun(p, out); // what stopped the blocks is at most sixteen characters on
        }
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
