#pragma once
// The shaderc side of effect creation: the preprocessor run over the whole effect file, and the HLSL
// compiler that turns one entry point of the cleaned shader text into SPIR-V.

#include "effect_description.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace d3dx9port {

using MacroList = std::vector<std::pair<std::string, std::string>>; // name, value

struct PreprocessResult {
    bool ok = false;
    std::string text;   // preprocessed source when ok
    std::string errors; // the preprocessor's messages otherwise
};

// #include is refused: effects are single files.
PreprocessResult preprocessEffect(std::string_view source, const MacroList& macros);

enum class ShaderStage { Vertex, Pixel };

struct SpirvResult {
    bool ok = false;
    std::vector<std::uint32_t> words;
    std::string errors; // the compiler's messages, with line numbers of the effect source
};

// Compiles binding.entry of source as HLSL; the profile (vs_1_1 … vs_3_0, ps_2_0 … ps_3_0, and the
// later model names) must belong to the stage. Semantics are kept in the SPIR-V for the reflection.
SpirvResult compileEntry(const std::string& source, ShaderStage stage, const ShaderBinding& binding);

} // namespace d3dx9port
