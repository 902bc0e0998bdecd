/*
 * Parses arbitrary bytes as effect text and traps when a successful parse returns shader source of
 * another length than the input.
 */
#include "effect_parser.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto result = d3dx9port::parseEffect(std::string_view(reinterpret_cast<const char*>(data), size));
    if (result.outcome == d3dx9port::ParseOutcome::Ok && result.effect.shaderSource.size() != size)
        __builtin_trap(); // blanking must keep every byte position
    return 0;
}
