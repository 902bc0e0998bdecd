#pragma once
// The reader's diagnostics: single wide-text lines on standard output, formatted printf-style.
// They are written as UTF-8 bytes so that standard output keeps its byte orientation for the narrow
// diagnostics of the other layers.

#include <windows.h>

namespace nsDedoZudazu::nsColladaParser {

// A line whose format holds one "%08.8lx" for the result code.
void printResult(const wchar_t* format, HRESULT code);
// A line whose format holds two "%d".
void printCounts(const wchar_t* format, int first, int second);

} // namespace nsDedoZudazu::nsColladaParser
