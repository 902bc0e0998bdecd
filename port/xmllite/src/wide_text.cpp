/*
 * Fills growing wide texts from UTF-8 bytes, with a fast path for plain ASCII and a checked
 * decoder for the rest. A caller reserves room, lets plainRun write at the returned pointer and
 * then calls grow with the count taken, since plainRun knows nothing of the text's size. Where
 * plainRun stops, the caller looks at the byte itself, with decodeUtf8 if need be, and starts the
 * next run. Large storage passes from one text to another through a single spare block.
 */
#include "wide_text.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include <spare_block.h>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace xmllite {

namespace {

constexpr std::size_t slackCharacters = 16; // plainRun writes whole blocks of 16

bool isPlainSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

// One byte at a time: the tail of a run, and the whole run where SSE2 is missing.
std::size_t plainBytes(const char* p, std::size_t n, wchar_t* out, char stopA, char stopB, PlainRun& run) {
    std::size_t i = 0;
    for (; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        const bool plain = (c >= 0x20 && c < 0x80) || c == '\n' || c == '\t';
        if (!plain || c == static_cast<unsigned char>(stopA) || c == static_cast<unsigned char>(stopB))
            break;
        // Counted only after the stop test, so the byte that ends the run leaves no trace in run.
        run.lineFeeds += c == '\n';
        run.onlySpace = run.onlySpace && isPlainSpace(c);
        out[i] = static_cast<wchar_t>(c);
    }
    return i;
}

// The size alone tells which allocator storage came from, so growing and releasing must both judge
// by the size the storage really has.
bool isMapped(std::size_t bytes) {
    return bytes >= portmemory::spareBlockFrom;
}

// Long texts of one reader after another: a document's arrays.
portmemory::SpareBlock& spareBlock() {
    static portmemory::SpareBlock spare;
    return spare;
}

// Storage of newBytes (or more: newBytes is set to what it has) holding the first usedBytes of old
// (oldBytes long); null when memory ran out.
void* resize(void* old, std::size_t oldBytes, std::size_t usedBytes, std::size_t& newBytes) {
    // Storage only grows, so a small new size means the old one came from malloc too, or is null,
    // which realloc takes as a first allocation.
    if (!isMapped(newBytes))
        return std::realloc(old, newBytes);
    if (isMapped(oldBytes))
        return portmemory::remapHuge(old, oldBytes, newBytes);
    // Growth from malloc storage into a block: the only case that copies here. The old storage is
    // freed only once the block is there, so after a failure the text still owns what it had.
    void* mapped = spareBlock().take(newBytes);
    if (mapped != nullptr && usedBytes != 0)
        std::memcpy(mapped, old, usedBytes);
    if (mapped != nullptr)
        std::free(old);
    return mapped;
}

} // namespace

// Returns where the next character goes. Growing may move the storage, so pointers taken earlier
// no longer hold. With 250 characters held, a capacity of 256 and extra 10, needed is 250 + 10 + 1
// + 16 = 277 and the capacity doubles to 512.
wchar_t* WideText::reserve(std::size_t extra) {
    const std::size_t needed = size_ + extra + 1 + slackCharacters;
    if (needed > capacity_) {
        std::size_t capacity = capacity_ < 256 ? 256 : capacity_;
        while (capacity < needed)
            capacity *= 2;
        std::size_t bytes = capacity * sizeof(wchar_t);
        void* grown = resize(storage_, capacity_ * sizeof(wchar_t), size_ * sizeof(wchar_t), bytes);
        if (grown == nullptr)
            throw std::bad_alloc();
        storage_ = static_cast<wchar_t*>(grown);
        // resize may have raised bytes, so the capacity comes from the size obtained; release
        // relies on it to choose the right way back.
        capacity_ = bytes / sizeof(wchar_t);
    }
    return storage_ + size_;
}

// Harmless on a text without storage, as free ignores null, so it may be called repeatedly; the
// text can be filled again afterwards.
void WideText::release() {
    if (isMapped(capacity_ * sizeof(wchar_t)))
        spareBlock().keep(storage_, capacity_ * sizeof(wchar_t));
    else
        std::free(storage_);
    storage_ = nullptr;
    capacity_ = size_ = 0;
}

#if defined(__SSE2__)

namespace {

// Sixteen bytes at a time. A signed comparison with 0x20 finds control characters and, as negative
// numbers, every byte above 0x7F in one step; tab and line feed are let through again.
std::size_t plainBlocks(const char* p, std::size_t n, wchar_t* out, char stopA, char stopB, PlainRun& run) {
    const __m128i controlLimit = _mm_set1_epi8(0x20);
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i first = _mm_set1_epi8(stopA);
    const __m128i second = _mm_set1_epi8(stopB);
    const __m128i zero = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i lineFeeds = _mm_cmpeq_epi8(bytes, lineFeed);
        const __m128i tabs = _mm_cmpeq_epi8(bytes, tab);
        const __m128i control =
            _mm_andnot_si128(_mm_or_si128(lineFeeds, tabs), _mm_cmplt_epi8(bytes, controlLimit));
        const __m128i stops =
            _mm_or_si128(control, _mm_or_si128(_mm_cmpeq_epi8(bytes, first), _mm_cmpeq_epi8(bytes, second)));
        const unsigned stopMask = static_cast<unsigned>(_mm_movemask_epi8(stops));
        // One bit for each byte before the first stop. If byte 3 is the first to stop, countr_zero
        // gives 3 and taken is 0b111; without a stop all sixteen count.
        const unsigned taken = stopMask == 0 ? 0xFFFFu : (1u << std::countr_zero(stopMask)) - 1u;
        // Interleaving with zeros twice widens 8 bits to 16 and then to 32. All sixteen characters
        // are stored even if a stop lies among them; those from the stop on are outside the
        // returned count and get overwritten.
        const __m128i low = _mm_unpacklo_epi8(bytes, zero);
        const __m128i high = _mm_unpackhi_epi8(bytes, zero);
        auto* wide = reinterpret_cast<__m128i*>(out + i);
        _mm_storeu_si128(wide, _mm_unpacklo_epi16(low, zero));
        _mm_storeu_si128(wide + 1, _mm_unpackhi_epi16(low, zero));
        _mm_storeu_si128(wide + 2, _mm_unpacklo_epi16(high, zero));
        _mm_storeu_si128(wide + 3, _mm_unpackhi_epi16(high, zero));
        // Without -mpopcnt std::popcount is a library call: most blocks of numbers have no line feed.
        if (const unsigned feedMask = static_cast<unsigned>(_mm_movemask_epi8(lineFeeds)) & taken)
            run.lineFeeds += static_cast<std::size_t>(std::popcount(feedMask));
        // Once false the flag stays false, so the comparison is skipped. A stop at the first byte
        // makes taken 0 and leaves the flag as it was.
        if (run.onlySpace) {
            const __m128i spaces = _mm_or_si128(_mm_or_si128(lineFeeds, tabs), _mm_cmpeq_epi8(bytes, space));
            run.onlySpace = (static_cast<unsigned>(_mm_movemask_epi8(spaces)) & taken) == taken;
        }
        if (stopMask != 0)
            return i + static_cast<std::size_t>(std::countr_zero(stopMask));
    }
    return i + plainBytes(p + i, n - i, out + i, stopA, stopB, run);
}

using PlainRunReader = std::size_t (*)(const char*, std::size_t, wchar_t*, char, char, PlainRun&);

#if defined(__x86_64__)
// Thirty-two bytes at a time, as plainBlocks takes sixteen; the last stretch is plainBlocks'.
[[gnu::target("avx2")]] std::size_t plainWideBlocks(const char* p, std::size_t n, wchar_t* out, char stopA,
                                                    char stopB, PlainRun& run) {
    const __m256i controlLimit = _mm256_set1_epi8(0x20);
    const __m256i tab = _mm256_set1_epi8('\t');
    const __m256i lineFeed = _mm256_set1_epi8('\n');
    const __m256i space = _mm256_set1_epi8(' ');
    const __m256i first = _mm256_set1_epi8(stopA);
    const __m256i second = _mm256_set1_epi8(stopB);
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        const __m256i lineFeeds = _mm256_cmpeq_epi8(bytes, lineFeed);
        const __m256i tabs = _mm256_cmpeq_epi8(bytes, tab);
        // AVX2 compares signed bytes only for "greater", so the operands are swapped: limit >
        // byte.
        const __m256i control =
            _mm256_andnot_si256(_mm256_or_si256(lineFeeds, tabs), _mm256_cmpgt_epi8(controlLimit, bytes));
        const __m256i stops = _mm256_or_si256(
            control, _mm256_or_si256(_mm256_cmpeq_epi8(bytes, first), _mm256_cmpeq_epi8(bytes, second)));
        const auto stopMask = static_cast<std::uint32_t>(_mm256_movemask_epi8(stops));
        const std::uint32_t taken = stopMask == 0 ? ~0u : (1u << std::countr_zero(stopMask)) - 1u;
        const __m128i low = _mm256_castsi256_si128(bytes);
        const __m128i high = _mm256_extracti128_si256(bytes, 1);
        auto* wide = reinterpret_cast<__m256i*>(out + i);
        // Each conversion widens the low eight bytes of its source; the shift by 8 brings the
        // upper eight down for the next one.
        _mm256_storeu_si256(wide, _mm256_cvtepu8_epi32(low));
        _mm256_storeu_si256(wide + 1, _mm256_cvtepu8_epi32(_mm_srli_si128(low, 8)));
        _mm256_storeu_si256(wide + 2, _mm256_cvtepu8_epi32(high));
        _mm256_storeu_si256(wide + 3, _mm256_cvtepu8_epi32(_mm_srli_si128(high, 8)));
        if (const auto feedMask = static_cast<std::uint32_t>(_mm256_movemask_epi8(lineFeeds)) & taken)
            run.lineFeeds += static_cast<std::size_t>(std::popcount(feedMask));
        if (run.onlySpace) {
            const __m256i spaces =
                _mm256_or_si256(_mm256_or_si256(lineFeeds, tabs), _mm256_cmpeq_epi8(bytes, space));
            run.onlySpace = (static_cast<std::uint32_t>(_mm256_movemask_epi8(spaces)) & taken) == taken;
        }
        if (stopMask != 0)
            return i + static_cast<std::size_t>(std::countr_zero(stopMask));
    }
    // At most 31 bytes are left: one block of sixteen at most, then single bytes.
    return i + plainBlocks(p + i, n - i, out + i, stopA, stopB, run);
}

// Chosen once, for the processor the program runs on.
PlainRunReader plainRunReader() {
    // A local static is initialised once, even if several threads arrive together.
    static const PlainRunReader chosen = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") ? plainWideBlocks : plainBlocks;
    }();
    return chosen;
}
#else
PlainRunReader plainRunReader() {
    return plainBlocks;
}
#endif

} // namespace

std::size_t plainRun(const char* p, std::size_t n, wchar_t* out, char stopA, char stopB, PlainRun& run) {
    return plainRunReader()(p, n, out, stopA, stopB, run);
}

#else

std::size_t plainRun(const char* p, std::size_t n, wchar_t* out, char stopA, char stopB, PlainRun& run) {
    return plainBytes(p, n, out, stopA, stopB, run);
}

#endif

// Writes c only on success. The bytes E2 82 AC give 0x2, then 0x82, then 0x20AC, with length 3.
int decodeUtf8(const char* p, std::size_t available, char32_t& c) {
    const auto lead = static_cast<unsigned char>(p[0]);
    if (lead < 0x80) {
        c = lead;
        return 1;
    }
    // 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only begin overlong ones, so
    // neither can lead.
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4)
        return 0;
    // Keeps the lead's payload bits: for length 3 the mask is 0x7F >> 3 = 0x0F.
    char32_t value = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        // Checked byte by byte, so a wrong continuation that is present wins over a missing one:
        // E2 82 alone gives -1, E2 41 gives 0.
        if (static_cast<std::size_t>(k) >= available)
            return -1;
        const auto next = static_cast<unsigned char>(p[k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        value = value << 6 | (next & 0x3F);
    }
    // The lowest value that needs each length, indexed by length: E0 80 80 decodes to 0, below
    // 0x800, and is refused as overlong.
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    c = value;
    return length;
}

} // namespace xmllite
