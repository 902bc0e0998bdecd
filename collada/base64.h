#pragma once
// Base64 binary in a CDATA section: how float_array and p carry large arrays compactly.

#include <cstddef>
#include <cstdint>

namespace nsDedoZudazu::nsColladaParser {

// Decodes content with the standard alphabet (A-Z, a-z, 0-9, "+", "/"), passing over every other
// character ("=" and whitespace included): four alphabet characters give three bytes, a trailing group
// of two or three gives one or two. The first count × 4 bytes become count little-endian 32-bit words
// in storage (32-bit floats or integers: each word's bits are copied in); words the data do not reach
// are zero. Returns the number of words the data filled.
std::size_t decodeBase64Words(const wchar_t* content, void* storage, std::size_t count);

} // namespace nsDedoZudazu::nsColladaParser
