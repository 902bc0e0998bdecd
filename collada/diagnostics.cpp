/*
 * Formats each message into a fixed buffer of 256 wide characters and writes it to standard output
 * as narrow text. A message that does not fit is dropped, not cut, because swprintf then returns a
 * negative value.
 */
#include "collada/diagnostics.h"

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>

namespace nsDedoZudazu::nsColladaParser {

namespace {

// The first conversion only measures; the length -1 makes the size include the terminator, where
// fputs stops.
void printLine(const wchar_t* line) {
    const int size = WideCharToMultiByte(CP_ACP, 0, line, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return;
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, line, -1, narrow.data(), size, nullptr, nullptr);
    std::fputs(narrow.c_str(), stdout);
    std::fputc('\n', stdout);
}

} // namespace

void printResult(const wchar_t* format, HRESULT code) {
    wchar_t line[256];
    // The code is printed as the 32 bits it is, whatever the width of long.
    const unsigned long bits = static_cast<std::uint32_t>(code);
    if (std::swprintf(line, sizeof line / sizeof line[0], format, bits) > 0)
        printLine(line);
}

void printCounts(const wchar_t* format, int first, int second) {
    wchar_t line[256];
    if (std::swprintf(line, sizeof line / sizeof line[0], format, first, second) > 0)
        printLine(line);
}

} // namespace nsDedoZudazu::nsColladaParser
