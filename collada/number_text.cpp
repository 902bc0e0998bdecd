#include "collada/number_text.h"

#include "collada/diagnostics.h"

#include <charconv>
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

// The characters a stream's number extraction takes: sign, digits, point, exponent. Copied narrow into
// token (which holds up to its size; longer runs do not fit any float and fail). Returns the end.
const wchar_t* takeNumberToken(const wchar_t* p, bool withFraction, char* token, std::size_t size,
                               std::size_t& length) {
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
    if (withFraction) {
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

// Reads one item at p; true with the value when the text held one there. p moves past what was read.
bool readItem(const wchar_t*& p, float& value) {
    char token[128];
    std::size_t length = 0;
    p = takeNumberToken(p, true, token, sizeof token, length);
    return convertToken(token, length, sizeof token, value);
}

bool readItem(const wchar_t*& p, std::int32_t& value) {
    char token[32];
    std::size_t length = 0;
    p = takeNumberToken(p, false, token, sizeof token, length);
    return convertToken(token, length, sizeof token, value);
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
