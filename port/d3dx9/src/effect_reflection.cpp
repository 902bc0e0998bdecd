/*
 * Translates the SPIR-V of one pass's vertex and pixel shaders to GLSL with SPIRV-Cross, and
 * records what is needed to feed the result: texture stages, global block layout and written
 * render targets. translatePass runs the vertex shader first and the pixel shader second over one
 * shared PassTranslation, so both agree on texture units, block members and varying locations.
 * Within a shader, names and decorations are changed first and the GLSL is emitted last, because
 * the emitted text is built from them. A step that fails returns false and ends the translation.
 */
#include "effect_reflection.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <span>
#include <spirv_cross/spirv_cross_c.h>

namespace d3dx9port {

namespace {

struct ContextDeleter {
    // Destroying the context also frees the compilers, resource lists and strings made from it.
    // None of them is freed singly, and text that must outlive the context is copied into a
    // std::string.
    void operator()(spvc_context_s* c) const { spvc_context_destroy(c); }
};
using Context = std::unique_ptr<spvc_context_s, ContextDeleter>;

// SPIRV-Cross calls this with the text of a failure. userdata is the errors string of the running
// PassTranslation, which is why failed library calls below return false without adding a message.
void collectError(void* userdata, const char* error) {
    auto* errors = static_cast<std::string*>(userdata);
    *errors += error;
    *errors += '\n';
}

// Semantic → varying location, shared by the two stages of one pass.
using VaryingTable = std::map<std::string, unsigned>;

// The work on one pass: both stages' compilers and what they share.
struct PassTranslation {
    spvc_context context = nullptr;
    // Held by reference, so the caller's function must outlive the translation.
    const AttributeLocation& attributeLocation;
    std::string errors;
    VaryingTable varyings;
    PassProgram program;
};

std::span<const spvc_reflected_resource> resourceList(spvc_resources resources, spvc_resource_type type) {
    const spvc_reflected_resource* list = nullptr;
    size_t count = 0;
    spvc_resources_get_resource_list_for_type(resources, type, &list, &count);
    return {list, count};
}

std::string semanticOf(spvc_compiler compiler, SpvId id) {
    const char* semantic = spvc_compiler_get_decoration_string(compiler, id, SpvDecorationHlslSemanticGOOGLE);
    // A null answer becomes an empty string, since a std::string must not be built from null.
    return semantic != nullptr ? semantic : "";
}

// Finds or adds the pair and returns its index, which serves as the texture unit. The pairs (a,
// s), (b, s), (a, s) give 0, 1, 0. The list belongs to the pass, so a pair used by both shaders
// takes a single unit.
unsigned stageFor(PassProgram& program, const std::string& texture, const std::string& sampler) {
    for (unsigned i = 0; i < program.stages.size(); ++i)
        if (program.stages[i].texture == texture && program.stages[i].sampler == sampler)
            return i;
    program.stages.push_back({texture, sampler});
    return static_cast<unsigned>(program.stages.size() - 1);
}

void bindStage(spvc_compiler compiler, SpvId id, unsigned stage) {
    spvc_compiler_set_decoration(compiler, id, SpvDecorationBinding, stage);
    spvc_compiler_set_decoration(compiler, id, SpvDecorationDescriptorSet, 0);
    // The name follows from the unit, so a pair used by both shaders is declared under one name
    // and GL links it as one uniform.
    spvc_compiler_set_name(compiler, id, ("vostraStage" + std::to_string(stage)).c_str());
}

// Separate textures and samplers become combined GLSL samplers, one texture unit per pair.
bool assignStages(PassTranslation& pass, spvc_compiler compiler) {
    // Texel fetches use no sampler, yet GLSL needs a combined one. The dummy fills that place and
    // must exist before the combined samplers are built; its id is matched below to record an
    // empty sampler name.
    spvc_variable_id dummy = 0;
    spvc_compiler_build_dummy_sampler_for_combined_images(compiler, &dummy);
    if (spvc_compiler_build_combined_image_samplers(compiler) != SPVC_SUCCESS)
        return false;
    const spvc_combined_image_sampler* combined = nullptr;
    size_t count = 0;
    spvc_compiler_get_combined_image_samplers(compiler, &combined, &count);
    for (size_t i = 0; i < count; ++i) {
        const std::string texture = spvc_compiler_get_name(compiler, combined[i].image_id);
        const std::string sampler =
            combined[i].sampler_id == dummy ? "" : spvc_compiler_get_name(compiler, combined[i].sampler_id);
        bindStage(compiler, combined[i].combined_id, stageFor(pass.program, texture, sampler));
    }
    return true;
}

UniformMember reflectMember(spvc_compiler compiler, spvc_type block, spvc_type_id blockId, unsigned i) {
    UniformMember member;
    member.name = spvc_compiler_get_member_name(compiler, blockId, i);
    spvc_type type = spvc_compiler_get_type_handle(compiler, spvc_type_get_member_type(block, i));
    // Reused for the offset and both strides; each result is copied into the member before the
    // next query overwrites it.
    unsigned value = 0;
    spvc_compiler_type_struct_member_offset(compiler, block, i, &value);
    member.offset = value;
    size_t size = 0;
    spvc_compiler_get_declared_struct_member_size(compiler, block, i, &size);
    member.size = static_cast<unsigned>(size);
    // Only arrays have an array stride, so it is asked for only here. For float4 x[8] the size is
    // 128, elements is 8 and the stride is 16.
    if (spvc_type_get_num_array_dimensions(type) > 0 && spvc_type_array_dimension_is_literal(type, 0)) {
        member.elements = spvc_type_get_array_dimension(type, 0);
        spvc_compiler_type_struct_member_array_stride(compiler, block, i, &value);
        member.arrayStride = value;
    }
    member.columns = spvc_type_get_columns(type);
    member.vectorSize = spvc_type_get_vector_size(type);
    // More than one column means a matrix. Scalars and vectors skip this and keep the initial
    // matrixStride and rowMajor.
    if (member.columns > 1) {
        spvc_compiler_type_struct_member_matrix_stride(compiler, block, i, &value);
        member.matrixStride = value;
        member.rowMajor = spvc_compiler_has_member_decoration(compiler, blockId, i, SpvDecorationRowMajor);
    }
    member.isFloat = spvc_type_get_basetype(type) == SPVC_BASETYPE_FP32;
    return member;
}

// Members both stages declare must agree; GL links the two declarations of the block as one.
bool mergeMember(UniformBlockLayout& layout, UniformMember member, std::string& errors) {
    for (const UniformMember& known : layout.members) {
        if (known.name != member.name)
            continue;
        // One buffer feeds both shaders, so a name at offset 16 in one and 32 in the other cannot
        // be served and fails the pass. A name not yet known is appended after the loop.
        if (known.offset != member.offset || known.size != member.size) {
            errors += "parameter '" + member.name + "' is laid out differently in the two shaders\n";
            return false;
        }
        return true;
    }
    layout.members.push_back(std::move(member));
    return true;
}

bool reflectGlobals(PassTranslation& pass, spvc_compiler compiler, spvc_resources resources) {
    const auto blocks = resourceList(resources, SPVC_RESOURCE_TYPE_UNIFORM_BUFFER);
    // The pass has one buffer at one binding, so a shader may declare one block at most. A shader
    // with no block skips the loop and succeeds.
    if (blocks.size() > 1) {
        pass.errors += "cbuffer blocks are not supported: declare parameters at global scope\n";
        return false;
    }
    for (const spvc_reflected_resource& block : blocks) {
        spvc_compiler_set_decoration(compiler, block.id, SpvDecorationBinding, globalBlockBinding);
        spvc_compiler_set_decoration(compiler, block.id, SpvDecorationDescriptorSet, 0);
        spvc_type type = spvc_compiler_get_type_handle(compiler, block.base_type_id);
        size_t size = 0;
        spvc_compiler_get_declared_struct_size(compiler, type, &size);
        // The larger of the two shaders' sizes is kept: 64 bytes in the vertex shader and 96 in
        // the pixel shader give 96.
        pass.program.globals.size = std::max(pass.program.globals.size, static_cast<unsigned>(size));
        for (unsigned i = 0; i < spvc_type_get_num_member_types(type); ++i)
            if (!mergeMember(pass.program.globals, reflectMember(compiler, type, block.base_type_id, i),
                             pass.errors))
                return false;
    }
    return true;
}

bool placeVertexInputs(PassTranslation& pass, spvc_compiler compiler, spvc_resources resources) {
    for (const spvc_reflected_resource& input : resourceList(resources, SPVC_RESOURCE_TYPE_STAGE_INPUT)) {
        const std::string written = semanticOf(compiler, input.id);
        Semantic semantic = splitSemantic(written);
        // splitSemantic has already upper-cased the name, so one spelling is enough here. The
        // error text below still quotes the semantic as written.
        if (semantic.name == "SV_POSITION")
            semantic.name = "POSITION";
        // A negative location means the caller's function knows no attribute for this semantic,
        // and the pass fails.
        const int location = pass.attributeLocation(semantic.name, semantic.index);
        if (location < 0) {
            pass.errors += "vertex input '" + std::string(input.name) + "' has semantic '" + written +
                           "', which no vertex declaration can feed\n";
            return false;
        }
        spvc_compiler_set_decoration(compiler, input.id, SpvDecorationLocation,
                                     static_cast<unsigned>(location));
    }
    return true;
}

// Vertex outputs and pixel inputs take the location of their semantic in the pass's table; a pixel
// input that no vertex output writes gets a location of its own.
void placeVaryings(PassTranslation& pass, spvc_compiler compiler,
                   std::span<const spvc_reflected_resource> list) {
    for (const spvc_reflected_resource& varying : list) {
        const Semantic semantic = splitSemantic(semanticOf(compiler, varying.id));
        const std::string key = semantic.name + std::to_string(semantic.index);
        // The table's size is read before the insertion, so a new key takes the next free number.
        // If the vertex shader writes TEXCOORD0 and COLOR0, they get 0 and 1; a pixel input COLOR0
        // then finds 1, and an unmatched TEXCOORD5 gets 2.
        const auto [entry, added] =
            pass.varyings.try_emplace(key, static_cast<unsigned>(pass.varyings.size()));
        spvc_compiler_set_decoration(compiler, varying.id, SpvDecorationLocation, entry->second);
    }
}

// Shader model 1 to 3 vertex shaders write their position to POSITION0: it becomes the GL position.
// The other outputs are varyings.
std::vector<spvc_reflected_resource> vertexOutputs(spvc_compiler compiler, spvc_resources resources) {
    std::vector<spvc_reflected_resource> varyings;
    for (const spvc_reflected_resource& output : resourceList(resources, SPVC_RESOURCE_TYPE_STAGE_OUTPUT)) {
        const Semantic semantic = splitSemantic(semanticOf(compiler, output.id));
        // The built-in decoration makes the emitted code write gl_Position, so this output takes
        // no entry in the varying table.
        if (semantic.name == "POSITION" && semantic.index == 0)
            spvc_compiler_set_decoration(compiler, output.id, SpvDecorationBuiltIn, SpvBuiltInPosition);
        else
            varyings.push_back(output);
    }
    return varyings;
}

bool placePixelOutputs(PassTranslation& pass, spvc_compiler compiler, spvc_resources resources) {
    for (const spvc_reflected_resource& output : resourceList(resources, SPVC_RESOURCE_TYPE_STAGE_OUTPUT)) {
        const std::string written = semanticOf(compiler, output.id);
        const Semantic semantic = splitSemantic(written);
        // Direct3D 9 has four render targets at most, hence the index limit of 3. COLOR is the
        // older spelling of the same output.
        if ((semantic.name != "SV_TARGET" && semantic.name != "COLOR") || semantic.index > 3) {
            pass.errors += "pixel output '" + std::string(output.name) + "' has semantic '" + written +
                           "'; use SV_Target0 to SV_Target3\n";
            return false;
        }
        spvc_compiler_set_decoration(compiler, output.id, SpvDecorationLocation, semantic.index);
        // One bit per target: writing SV_Target0 and SV_Target2 gives binary 101, which is 5.
        pass.program.writtenTargets |= 1u << semantic.index;
    }
    return true;
}

bool emitGlsl(spvc_compiler compiler, std::string& out) {
    spvc_compiler_options options = nullptr;
    spvc_compiler_create_compiler_options(compiler, &options);
    // Desktop GLSL 450 accepts the explicit bindings and locations set by the earlier steps.
    // Vulkan semantics stay off because GL has no descriptor sets in its GLSL.
    spvc_compiler_options_set_uint(options, SPVC_COMPILER_OPTION_GLSL_VERSION, 450);
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES, SPVC_FALSE);
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_VULKAN_SEMANTICS, SPVC_FALSE);
    spvc_compiler_install_compiler_options(compiler, options);
    const char* source = nullptr;
    if (spvc_compiler_compile(compiler, &source) != SPVC_SUCCESS || source == nullptr)
        return false;
    out = source;
    return true;
}

spvc_compiler parseModule(PassTranslation& pass, const std::vector<std::uint32_t>& spirv) {
    spvc_parsed_ir ir = nullptr;
    if (spvc_context_parse_spirv(pass.context, spirv.data(), spirv.size(), &ir) != SPVC_SUCCESS)
        return nullptr;
    spvc_compiler compiler = nullptr;
    // The compiler takes over the parsed module, so ir must not be used after this call.
    if (spvc_context_create_compiler(pass.context, SPVC_BACKEND_GLSL, ir, SPVC_CAPTURE_MODE_TAKE_OWNERSHIP,
                                     &compiler) != SPVC_SUCCESS)
        return nullptr;
    return compiler;
}

bool translateVertex(PassTranslation& pass, const std::vector<std::uint32_t>& spirv) {
    spvc_compiler compiler = parseModule(pass, spirv);
    if (compiler == nullptr || !assignStages(pass, compiler))
        return false;
    spvc_resources resources = nullptr;
    spvc_compiler_create_shader_resources(compiler, &resources);
    if (!reflectGlobals(pass, compiler, resources) || !placeVertexInputs(pass, compiler, resources))
        return false;
    // The position output is taken out first, and the remaining outputs fill the varying table
    // that translatePixel reads later.
    placeVaryings(pass, compiler, vertexOutputs(compiler, resources));
    return emitGlsl(compiler, pass.program.vertexGlsl);
}

bool translatePixel(PassTranslation& pass, const std::vector<std::uint32_t>& spirv) {
    spvc_compiler compiler = parseModule(pass, spirv);
    if (compiler == nullptr || !assignStages(pass, compiler))
        return false;
    spvc_resources resources = nullptr;
    spvc_compiler_create_shader_resources(compiler, &resources);
    if (!reflectGlobals(pass, compiler, resources) || !placePixelOutputs(pass, compiler, resources))
        return false;
    // The table already holds the vertex outputs at this point, so a shared semantic finds the
    // location given to it there.
    placeVaryings(pass, compiler, resourceList(resources, SPVC_RESOURCE_TYPE_STAGE_INPUT));
    return emitGlsl(compiler, pass.program.pixelGlsl);
}

} // namespace

// Splits off the trailing digits and upper-cases the rest, which makes later comparisons
// independent of case: "texcoord12" becomes TEXCOORD with index 12. Digits inside the name stay in
// it, since the scan runs back from the end and stops at the first non-digit.
Semantic splitSemantic(std::string_view semantic) {
    Semantic out;
    std::size_t digits = semantic.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(semantic[digits - 1])))
        --digits;
    for (std::size_t i = 0; i < digits; ++i)
        out.name += static_cast<char>(std::toupper(static_cast<unsigned char>(semantic[i])));
    // At most three digits are converted, so stoul cannot overflow. Without digits the index keeps
    // its initial value.
    if (digits < semantic.size() && semantic.size() - digits <= 3)
        out.index = static_cast<unsigned>(std::stoul(std::string(semantic.substr(digits))));
    return out;
}

TranslateResult translatePass(const std::vector<std::uint32_t>& vertexSpirv,
                              const std::vector<std::uint32_t>& pixelSpirv,
                              const AttributeLocation& location) {
    TranslateResult result;
    spvc_context raw = nullptr;
    if (spvc_context_create(&raw) != SPVC_SUCCESS) {
        result.errors = "the shader translator could not start";
        return result;
    }
    Context context(raw);
    // The initialisers follow the member order of PassTranslation, so a new member there must be
    // matched here.
    PassTranslation pass{raw, location, {}, {}, {}};
    // The callback keeps a pointer to pass.errors, so pass must stay in place while the context is
    // in use.
    spvc_context_set_error_callback(raw, collectError, &pass.errors);
    // The vertex shader must come first, because its outputs claim the varying locations; if it
    // fails, the pixel shader is not translated.
    if (translateVertex(pass, vertexSpirv) && translatePixel(pass, pixelSpirv)) {
        result.ok = true;
        result.program = std::move(pass.program);
    }
    result.errors = std::move(pass.errors);
    return result;
}

} // namespace d3dx9port
