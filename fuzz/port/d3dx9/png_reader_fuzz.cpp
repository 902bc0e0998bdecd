/*
 * Feeds arbitrary bytes to the PNG reader and ignores its result.
 */
#include "png_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    d3dx9port::readPng(data, size);
    return 0;
}
