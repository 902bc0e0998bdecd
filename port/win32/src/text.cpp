/*
 * Converts between wide text and UTF-8, one code point at a time. Both public conversions build
 * the whole result in a string first and then report its size, copy it or fail, so a buffer that
 * is too small is never partly written. toUtf8 wraps the pair of calls, size query and then
 * conversion, for callers that want a std::string.
 */
#include "utf8.h"

#include <windows.h>

#include <cwchar>
#include <string>

// Wide text is UTF-32 (wchar_t); the ANSI code page and CP_UTF8 are both UTF-8 here. Code points that
// UTF-8 cannot carry (surrogates, beyond U+10FFFF) become U+FFFD.

namespace {

// The thresholds are the first values needing two, three and four bytes. U+20AC falls in the
// three-byte range and becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i], advancing i; malformed bytes decode to U+FFFD one at a time.
char32_t nextCodePoint(const unsigned char* text, int length, int& i) {
    const unsigned char lead = text[i++];
    if (lead < 0x80)
        return lead;
    // A lead byte announces one to three continuation bytes; 0x80 to 0xBF cannot start a sequence
    // and gives -1.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead > 0xF4 || i + extra > length)
        return 0xFFFD;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three extra
    // bytes. For E2 82 AC, c goes from 2 to 0x82 to 0x20AC.
    char32_t c = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // i has moved past the lead only, so decoding resumes at the very next byte and a valid
        // character after a broken sequence is not swallowed.
        if ((text[i + k] & 0xC0) != 0x80)
            return 0xFFFD;
        c = (c << 6) | (text[i + k] & 0x3F);
    }
    i += extra;
    return c;
}

bool supported(UINT codePage) {
    return codePage == CP_ACP || codePage == CP_UTF8;
}

} // namespace

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR wide, int wideLength, LPSTR narrow, int narrowSize,
                        LPCSTR, LPBOOL usedDefaultChar) {
    if (!supported(codePage) || wide == nullptr || narrowSize < 0)
        return 0;
    if (usedDefaultChar != nullptr)
        *usedDefaultChar = FALSE;
    // A negative length means zero-terminated text, and the terminator is converted and counted
    // too: "é" with -1 gives C3 A9 00, so 3. With an explicit length no terminator is added.
    const std::size_t count = wideLength < 0 ? std::wcslen(wide) + 1 : static_cast<std::size_t>(wideLength);
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
        appendUtf8(out, static_cast<char32_t>(wide[i]));
    // Size 0 is a query: the required byte count is returned and narrow is not touched.
    if (narrowSize == 0)
        return static_cast<int>(out.size());
    if (out.size() > static_cast<std::size_t>(narrowSize) || narrow == nullptr)
        return 0;
    out.copy(narrow, out.size());
    return static_cast<int>(out.size());
}

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR narrow, int narrowLength, LPWSTR wide, int wideSize) {
    if (!supported(codePage) || narrow == nullptr || wideSize < 0)
        return 0;
    // As above, a negative length includes the terminator. The result counts code points, so the
    // bytes C3 A9 00 give 2.
    const int length =
        narrowLength < 0 ? static_cast<int>(std::char_traits<char>::length(narrow)) + 1 : narrowLength;
    std::wstring out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(narrow);
    for (int i = 0; i < length;)
        out += static_cast<wchar_t>(nextCodePoint(bytes, length, i));
    if (wideSize == 0)
        return static_cast<int>(out.size());
    if (out.size() > static_cast<std::size_t>(wideSize) || wide == nullptr)
        return 0;
    out.copy(wide, out.size());
    return static_cast<int>(out.size());
}

namespace win32port {

std::string toUtf8(LPCWSTR text) {
    if (text == nullptr)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    // The size included the terminator, so the string has at least one character here, even for
    // empty text; std::string keeps its own zero.
    out.pop_back();
    return out;
}

} // namespace win32port
