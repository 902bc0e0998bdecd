#include "effect_creation.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The whole CPU side of effect creation: preprocessor, parser, shaderc and SPIRV-Cross on outside
// text. Every failure must come back as a message.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto location = [](std::string_view, unsigned index) {
        return index < 8 ? static_cast<int>(index) : -1;
    };
    const auto result = d3dx9port::compileEffect(std::string_view(reinterpret_cast<const char*>(data), size),
                                                 {{"MINUS_HACK", "1"}}, location);
    if (!result.ok && result.errors.empty())
        __builtin_trap(); // a failure without a message
    return 0;
}
