#include "collada/number_text.h"

#include "collada/diagnostics.h"

#include <charconv>
#include <cstdint>
#include <utility>

namespace nsDedoZudazu::nsColladaParser {

namespace {

bool isSpace(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\v' || c == L'\f';
}
bool isDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

const wchar_t* skipSpace(const wchar_t* p) {
    while (isSpace(*p))
        ++p;
    return p;
}

// The characters a stream's float extraction takes: sign, digits, point, exponent. Copied narrow into
// token (which holds up to its size; longer runs do not fit any float and fail). Returns the end.
const wchar_t* takeNumberToken(const wchar_t* p, char* token, std::size_t size, std::size_t& length) {
    length = 0;
    auto take = [&](wchar_t c) {
        if (length + 1 < size)
            token[length] = static_cast<char>(c);
        ++length;
    };
    if (*p == L'+' || *p == L'-')
        take(*p++);
    while (isDigit(*p))
        take(*p++);
    if (*p == L'.') {
        take(*p++);
        while (isDigit(*p))
            take(*p++);
    }
    if (*p == L'e' || *p == L'E') {
        take(*p++);
        if (*p == L'+' || *p == L'-')
            take(*p++);
        while (isDigit(*p))
            take(*p++);
    }
    return p;
}

template <class Number>
bool convertToken(const char* token, std::size_t length, std::size_t size, Number& value) {
    if (length == 0 || length >= size)
        return false;
    const char* begin = token[0] == '+' ? token + 1 : token; // from_chars takes no plus sign
    const char* end = token + length;
    if (begin == end)
        return false;
    const auto [stop, error] = std::from_chars(begin, end, value);
    return error == std::errc() && stop == end;
}

// The decimal number at p as a stream takes it, split into digits and a power of ten.
struct Decimal {
    const wchar_t* end; // first character after the number
    bool negative = false;
    std::uint64_t mantissa = 0; // the significant digits, when they fit
    int exponent = 0;           // power of ten applied to the mantissa
    bool wellFormed = false;    // digits before or after the point, and after an exponent marker
    bool exact = true;          // mantissa and exponent hold the number without loss
};

// Adds the digits at p to the mantissa. Leading zeros add nothing; past 19 significant digits the
// mantissa no longer holds the number. Returns how many digits were read.
int takeDigits(const wchar_t*& p, Decimal& number, int& significant) {
    const wchar_t* start = p;
    if (number.mantissa == 0)
        while (*p == L'0')
            ++p;
    for (; isDigit(*p); ++p) {
        if (significant < 19) {
            number.mantissa = number.mantissa * 10 + static_cast<std::uint64_t>(*p - L'0');
            ++significant;
        } else {
            number.exact = false;
        }
    }
    return static_cast<int>(p - start);
}

Decimal scanDecimal(const wchar_t* p) {
    Decimal number{p};
    if (*p == L'+' || *p == L'-')
        number.negative = *p++ == L'-';
    int significant = 0;
    bool anyDigit = takeDigits(p, number, significant) > 0;
    if (*p == L'.') {
        ++p;
        const int fractionDigits = takeDigits(p, number, significant);
        number.exponent -= fractionDigits;
        anyDigit = anyDigit || fractionDigits > 0;
    }
    number.wellFormed = anyDigit;
    if (*p == L'e' || *p == L'E') {
        ++p;
        bool negativeExponent = false;
        if (*p == L'+' || *p == L'-')
            negativeExponent = *p++ == L'-';
        int written = 0;
        bool exponentDigit = false;
        for (; isDigit(*p); ++p, exponentDigit = true)
            written = written > 100000 ? written : written * 10 + (*p - L'0');
        number.wellFormed = number.wellFormed && exponentDigit;
        number.exponent += negativeExponent ? -written : written;
    }
    number.end = p;
    return number;
}

// Powers of ten that a float holds exactly.
constexpr float exactPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// The numbers exporters write: a sign, digits with or without a point, no exponent, and few enough
// digits that mantissa and power of ten are both exact in a float, so one division rounds correctly.
// False (p unchanged) for anything else, which the general path then reads.
[[gnu::always_inline]] inline bool readShortDecimal(const wchar_t*& p, float& value) {
    const wchar_t* q = p;
    const bool negative = *q == L'-';
    if (*q == L'-' || *q == L'+')
        ++q;
    std::uint64_t mantissa = 0;
    const wchar_t* integerStart = q;
    for (; isDigit(*q); ++q)
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(*q - L'0');
    std::ptrdiff_t digits = q - integerStart;
    std::ptrdiff_t fraction = 0;
    if (*q == L'.') {
        const wchar_t* fractionStart = ++q;
        for (; isDigit(*q); ++q)
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*q - L'0');
        fraction = q - fractionStart;
        digits += fraction;
    }
    if (digits == 0 || digits > 19 || fraction > 10 || mantissa > (1u << 24) || *q == L'e' || *q == L'E')
        return false;
    const float magnitude = static_cast<float>(mantissa) / exactPowersOfTen[fraction];
    value = negative ? -magnitude : magnitude;
    p = q;
    return true;
}

// Reads one item at p; true with the value when the text held one there. p moves past what was read.
// Short decimals take the exact path (a mantissa and a power of ten both exact in a float, one
// correctly rounded operation); the rest goes through from_chars. Both give the correctly rounded
// float of the text, as the stream does.
[[gnu::always_inline]] inline bool readItem(const wchar_t*& p, float& value) {
    if (readShortDecimal(p, value))
        return true;
    const Decimal number = scanDecimal(p);
    const wchar_t* start = p;
    p = number.end;
    if (!number.wellFormed)
        return false;
    if (number.exact && number.mantissa <= (1u << 24) && number.exponent >= -10 && number.exponent <= 10) {
        const auto mantissa = static_cast<float>(number.mantissa);
        const float magnitude = number.exponent >= 0 ? mantissa * exactPowersOfTen[number.exponent]
                                                     : mantissa / exactPowersOfTen[-number.exponent];
        value = number.negative ? -magnitude : magnitude;
        return true;
    }
    char token[128];
    std::size_t length = 0;
    takeNumberToken(start, token, sizeof token, length);
    return convertToken(token, length, sizeof token, value);
}

// Digits past the tenth significant one cannot be an int32; the loop has no overflow test of its own.
[[gnu::always_inline]] inline bool readItem(const wchar_t*& p, std::int32_t& value) {
    bool negative = false;
    if (*p == L'+' || *p == L'-')
        negative = *p++ == L'-';
    if (!isDigit(*p))
        return false;
    while (*p == L'0')
        ++p;
    std::uint64_t magnitude = 0;
    int digits = 0;
    for (; isDigit(*p); ++p, ++digits)
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(*p - L'0');
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    if (digits > 10 || magnitude > limit)
        return false;
    value = negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                     : static_cast<std::int32_t>(magnitude);
    return true;
}

bool readItem(const wchar_t*& p, std::wstring& value) {
    const wchar_t* start = p;
    while (*p != 0 && !isSpace(*p))
        ++p;
    value.assign(start, p);
    return p != start;
}

template <class Item>
int readList(const wchar_t* text, Item* storage, int capacity, const wchar_t* diagnostic) {
    if (storage == nullptr || capacity <= 0)
        return 0;
    const wchar_t* p = text;
    int stored = 0;
    bool atEnd = false;
    while (!atEnd) {
        p = skipSpace(p);
        Item item{};
        const bool found = *p != 0 && readItem(p, item);
        atEnd = *p == 0;
        if (stored >= capacity) {
            printCounts(diagnostic, stored, capacity);
            break;
        }
        if (!found)
            break;
        storage[stored++] = std::move(item);
    }
    return stored;
}

template <class Item>
Item readSingle(const wchar_t* text) {
    const wchar_t* p = skipSpace(text);
    Item item{};
    if (!readItem(p, item))
        return Item{};
    return item;
}

} // namespace

int readFloatList(const wchar_t* text, float* storage, int capacity, const wchar_t* diagnostic) {
    return readList(text, storage, capacity, diagnostic);
}

int readIntList(const wchar_t* text, std::int32_t* storage, int capacity, const wchar_t* diagnostic) {
    return readList(text, storage, capacity, diagnostic);
}

int readWordList(const wchar_t* text, std::wstring* storage, int capacity, const wchar_t* diagnostic) {
    return readList(text, storage, capacity, diagnostic);
}

float readFloat(const wchar_t* text) {
    return readSingle<float>(text);
}
std::int32_t readInt(const wchar_t* text) {
    return readSingle<std::int32_t>(text);
}
std::wstring readWord(const wchar_t* text) {
    return readSingle<std::wstring>(text);
}

} // namespace nsDedoZudazu::nsColladaParser
