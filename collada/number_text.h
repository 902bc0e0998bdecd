#pragma once
// Numbers and words from element text, read the way a classic-locale wide string stream reads them
// (whitespace skipped, a point as decimal separator, no digit grouping), without a stream.
//
// A list is read into storage of a fixed capacity: items are stored from index 0 until the text ends;
// when another read is attempted with the storage full, the element's diagnostic is printed with the
// number stored and the capacity, and reading stops. Like the stream, the text reaches its end only
// when a read has run into it, so capacity items followed by whitespace print the diagnostic too. A
// read that finds no item stores nothing; text that is not a number ends the reading there.

#include <cstdint>
#include <string>

namespace nsDedoZudazu::nsColladaParser {

int readFloatList(const wchar_t* text, float* storage, int capacity, const wchar_t* diagnostic);
int readIntList(const wchar_t* text, std::int32_t* storage, int capacity, const wchar_t* diagnostic);
int readWordList(const wchar_t* text, std::wstring* storage, int capacity, const wchar_t* diagnostic);

// One value from the start of the text; 0 when there is none (as the stream stores on failure).
float readFloat(const wchar_t* text);
std::int32_t readInt(const wchar_t* text);
// The first whitespace-delimited word; empty when there is none.
std::wstring readWord(const wchar_t* text);

} // namespace nsDedoZudazu::nsColladaParser
