/*
 * Wraps shaderc for the two steps an effect needs: preprocessEffect expands macros and directives
 * in the whole source, and compileEntry turns one entry point of HLSL into SPIR-V words. Both use
 * the same process-wide compiler but make fresh options for each call, so settings of one compile
 * do not reach another. Failures are returned as text with ok left unset; the shaderc objects are
 * owned by unique_ptr and released on every return path.
 */
#include "effect_compiler.h"

#include <memory>
#include <shaderc/shaderc.h>

namespace d3dx9port {

namespace {

struct CompilerDeleter {
    void operator()(shaderc_compiler* c) const { shaderc_compiler_release(c); }
};
struct OptionsDeleter {
    void operator()(shaderc_compile_options* o) const { shaderc_compile_options_release(o); }
};
struct ResultDeleter {
    void operator()(shaderc_compilation_result* r) const { shaderc_result_release(r); }
};
using Compiler = std::unique_ptr<shaderc_compiler, CompilerDeleter>;

// The process's one shaderc compiler. glslang keeps the built-in symbol tables of each stage only
// while some compiler exists; building them costs about 28 ms per compile, so the compiler lives
// until the process ends instead of being made per call.
shaderc_compiler* processCompiler() {
    // Made on the first call; C++ runs this initialisation once even when several threads arrive
    // together.
    static const Compiler compiler(shaderc_compiler_initialize());
    return compiler.get();
}
using Options = std::unique_ptr<shaderc_compile_options, OptionsDeleter>;
using Result = std::unique_ptr<shaderc_compilation_result, ResultDeleter>;

Options hlslOptions() {
    Options options(shaderc_compile_options_initialize());
    shaderc_compile_options_set_source_language(options.get(), shaderc_source_language_hlsl);
    return options;
}

// Returns a copy, because the text belongs to the result and goes when that is released. The
// fallback keeps a failure from being reported with an empty message.
std::string messages(shaderc_compilation_result* result) {
    const char* text = shaderc_result_get_error_message(result);
    return text != nullptr && *text != '\0' ? text : "the shader compiler gave no message";
}

// Only the prefix is compared, so "ps_2_0" and "ps_3_0" both fit the pixel stage.
bool profileFits(std::string_view profile, ShaderStage stage) {
    return profile.starts_with(stage == ShaderStage::Vertex ? "vs_" : "ps_");
}

} // namespace

PreprocessResult preprocessEffect(std::string_view source, const MacroList& macros) {
    PreprocessResult out;
    Options options = hlslOptions();
    // Lengths are passed along with the pointers, so names and values need no terminating zero.
    for (const auto& [name, value] : macros)
        shaderc_compile_options_add_macro_definition(options.get(), name.data(), name.size(), value.data(),
                                                     value.size());
    // The text is preprocessed once, under the vertex kind, for pixel shaders too. "effect" is the
    // file name shaderc puts in its messages, matching the prefix of the messages built here.
    Result result(shaderc_compile_into_preprocessed_text(processCompiler(), source.data(), source.size(),
                                                         shaderc_vertex_shader, "effect", "main",
                                                         options.get()));
    if (shaderc_result_get_compilation_status(result.get()) != shaderc_compilation_status_success) {
        out.errors = messages(result.get());
        return out;
    }
    out.text.assign(shaderc_result_get_bytes(result.get()), shaderc_result_get_length(result.get()));
    out.ok = true;
    return out;
}

// Expects text that has already been preprocessed. The profile is used for the stage check and in
// messages; its version number is not handed to shaderc.
SpirvResult compileEntry(const std::string& source, ShaderStage stage, const ShaderBinding& binding) {
    SpirvResult out;
    if (!profileFits(binding.profile, stage)) {
        out.errors = "effect:" + std::to_string(binding.line) + ": error: '" + binding.profile +
                     "' is not a " + (stage == ShaderStage::Vertex ? "vertex" : "pixel") + " shader profile";
        return out;
    }
    Options options = hlslOptions();
    // Keeps the HLSL semantics in the SPIR-V as decorations; without this the module would not
    // carry them.
    shaderc_compile_options_set_hlsl_functionality1(options.get(), true);
    // HLSL code seldom states locations and bindings, while SPIR-V needs them, so shaderc assigns
    // the missing ones here and in the next call.
    shaderc_compile_options_set_auto_map_locations(options.get(), true);
    shaderc_compile_options_set_auto_bind_uniforms(options.get(), true);
    shaderc_compile_options_set_optimization_level(options.get(), shaderc_optimization_level_zero);
    const shaderc_shader_kind kind =
        stage == ShaderStage::Vertex ? shaderc_vertex_shader : shaderc_fragment_shader;
    Result result(shaderc_compile_into_spv(processCompiler(), source.data(), source.size(), kind, "effect",
                                           binding.entry.c_str(), options.get()));
    if (shaderc_result_get_compilation_status(result.get()) != shaderc_compilation_status_success) {
        out.errors = "effect:" + std::to_string(binding.line) + ": compiling " + binding.entry + " as " +
                     binding.profile + ":\n" + messages(result.get());
        return out;
    }
    // shaderc gives the length in bytes, while SPIR-V consists of 32-bit words: 80 bytes make 20
    // words. The copy is needed because the result is released on return.
    const auto* words = reinterpret_cast<const std::uint32_t*>(shaderc_result_get_bytes(result.get()));
    out.words.assign(words, words + shaderc_result_get_length(result.get()) / sizeof(std::uint32_t));
    out.ok = true;
    return out;
}

} // namespace d3dx9port
