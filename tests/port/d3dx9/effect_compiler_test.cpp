/*
 * Takes effect text through the whole chain of preprocessing, parsing, compiling both shaders to
 * SPIR-V and translating the pair to GLSL, then checks the outcome. compilePass runs the chain and
 * stops at the first step that fails, handing back that step's text in errors. The tests read the
 * generated GLSL, the texture stages and the uniform layout on success, and search errors on
 * refusal. testLocation stands in for the device's choice of vertex input locations.
 */
#include "effect_compiler.h"
#include "effect_parser.h"
#include "effect_reflection.h"

#include <gtest/gtest.h>

namespace {

using namespace d3dx9port;

// Locations as a device might give them: a distinct one per semantic the tests use.
int testLocation(std::string_view usage, unsigned index) {
    if (usage == "POSITION")
        return static_cast<int>(index);
    if (usage == "NORMAL")
        return 3;
    // TEXCOORD2 gives 8 + 2 = 10, the location the first test looks for in the vertex shader.
    if (usage == "TEXCOORD")
        return 8 + static_cast<int>(index);
    // A negative location means the device has no such input; the BLENDWEIGHT case below depends
    // on it.
    return -1;
}

// After an early stop translated keeps its default value, and the refusal tests rely on that
// default not being ok.
struct CompiledPass {
    std::string errors;
    TranslateResult translated;
};

// Handles the first pass of the first technique. Text that gets past the parser must hold at least
// one, because at() throws otherwise.
CompiledPass compilePass(const std::string& source, const MacroList& macros = {}) {
    CompiledPass out;
    const PreprocessResult pre = preprocessEffect(source, macros);
    if (!pre.ok) {
        out.errors = pre.errors;
        return out;
    }
    const ParseResult parsed = parseEffect(pre.text);
    if (parsed.outcome != ParseOutcome::Ok) {
        out.errors = parsed.message;
        return out;
    }
    const PassDecl& pass = parsed.effect.techniques.at(0).passes.at(0);
    const SpirvResult vs = compileEntry(parsed.effect.shaderSource, ShaderStage::Vertex, pass.vertexShader);
    const SpirvResult ps = compileEntry(parsed.effect.shaderSource, ShaderStage::Pixel, pass.pixelShader);
    // Both stages are compiled before this check, so that errors from the two shaders are reported
    // together.
    if (!vs.ok || !ps.ok) {
        out.errors = vs.errors + ps.errors;
        return out;
    }
    out.translated = translatePass(vs.words, ps.words, testLocation);
    // Copied so that a test finds the message in one place whichever step failed.
    out.errors = out.translated.errors;
    return out;
}

constexpr char drawEffect[] = R"(
float4x4 World;
float value = 1;
float weights[9];
Texture2D texScene;
SamplerState sScene { Filter = MIN_MAG_MIP_LINEAR; };
Texture2D texOther;
struct VSIn { float4 uv : TEXCOORD2; float3 n : NORMAL; float4 pos : POSITION; };
struct VSOut { float4 pos : SV_Position; float3 c : COLOR1; float4 uv : TEXCOORD0; };
VSOut vsMain(VSIn i) { VSOut o; o.pos = mul(i.pos, World); o.uv = i.uv; o.c = i.n * weights[3]; return o; }
struct PSIn { float4 uv : TEXCOORD0; float4 pos : SV_Position; float3 c : COLOR1; };
struct PSOut { float4 c0 : SV_Target0; float4 c1 : SV_Target2; };
PSOut psMain(PSIn i) {
    PSOut o;
    o.c0 = texScene.Sample(sScene, i.uv.xy) * value * MINUS_HACK;
    o.c1 = texOther.Load(int3(0, 0, 0)) + float4(i.c, 1);
    return o;
}
technique Draw { pass P0 { VertexShader = compile vs_3_0 vsMain(); PixelShader = compile ps_3_0 psMain(); } }
)";

TEST(EffectCompiler, TranslatesAPassWithItsInterfacesFixed) {
    const CompiledPass pass = compilePass(drawEffect, {{"MINUS_HACK", "1"}});
    ASSERT_TRUE(pass.translated.ok) << pass.errors;
    const PassProgram& program = pass.translated.program;
    const std::string& vs = program.vertexGlsl;
    const std::string& ps = program.pixelGlsl;

    EXPECT_NE(vs.find("#version 450"), std::string::npos);
    EXPECT_NE(vs.find("layout(location = 0) in vec4"), std::string::npos) << vs;  // POSITION0
    EXPECT_NE(vs.find("layout(location = 3) in vec3"), std::string::npos) << vs;  // NORMAL0
    EXPECT_NE(vs.find("layout(location = 10) in vec4"), std::string::npos) << vs; // TEXCOORD2
    EXPECT_NE(ps.find("layout(location = 0) out vec4"), std::string::npos) << ps;
    // The second output keeps its target number 2; packing it down to 1 would draw into the wrong
    // render target.
    EXPECT_NE(ps.find("layout(location = 2) out vec4"), std::string::npos) << ps;
    EXPECT_NE(vs.find("binding = 7"), std::string::npos) << vs;

    // The stages declare their varyings in different orders; the locations still pair by semantic.
    const auto locationOf = [](const std::string& glsl, const char* direction, const char* type) {
        // In "layout(location = 1) out vec3" the tail matches from the bracket on, the search back
        // finds "location = ", and the digits after those 11 characters give 1. A missing
        // declaration gives -1.
        const std::string tail = std::string(") ") + direction + " " + type;
        const std::size_t at = glsl.find(tail);
        const std::size_t open = glsl.rfind("location = ", at);
        return at == std::string::npos ? -1 : std::stoi(glsl.substr(open + 11));
    };
    EXPECT_EQ(locationOf(vs, "out", "vec3"), locationOf(ps, "in", "vec3"));
    EXPECT_EQ(locationOf(vs, "out", "vec4"), locationOf(ps, "in", "vec4"));
    // Guards the two checks above, which would also hold if both varyings shared one location or
    // neither were found.
    EXPECT_NE(locationOf(vs, "out", "vec3"), locationOf(vs, "out", "vec4"));

    // One stage per texture used, paired with its sampler. texOther is read with Load, so its
    // sampler name is empty, yet it still gets a stage and a binding of its own.
    ASSERT_EQ(program.stages.size(), 2u);
    EXPECT_EQ(program.stages[0].texture, "texScene");
    EXPECT_EQ(program.stages[0].sampler, "sScene");
    EXPECT_EQ(program.stages[1].texture, "texOther");
    EXPECT_EQ(program.stages[1].sampler, "");
    EXPECT_NE(ps.find("layout(binding = 1) uniform sampler2D vostraStage1"), std::string::npos) << ps;

    ASSERT_EQ(program.globals.members.size(), 3u);
    const UniformMember& world = program.globals.members[0];
    EXPECT_EQ(world.name, "World");
    EXPECT_EQ(world.offset, 0u);
    EXPECT_EQ(world.columns, 4u);
    EXPECT_EQ(world.matrixStride, 16u);
    EXPECT_EQ(program.globals.members[1].name, "value");
    EXPECT_EQ(program.globals.members[1].offset, 64u);
    // World fills bytes 0 to 63 and value 64 to 67; an array starts on a 16-byte boundary, so
    // weights begins at 80. Its nine elements are 16 bytes apart, although each holds a 4-byte
    // float.
    const UniformMember& weights = program.globals.members[2];
    EXPECT_EQ(weights.elements, 9u);
    EXPECT_EQ(weights.arrayStride, 16u);
    EXPECT_EQ(weights.offset, 80u);
    // The last element needs just 4 of its 16 bytes, so the block may end at 80 + 144 - 12 = 212
    // or be padded further.
    EXPECT_GE(program.globals.size, 80u + 9u * 16u - 12u);
}

TEST(EffectCompiler, SyntaxErrorGivesTheCompilersMessageWithItsLine) {
    const std::string broken =
        std::string(drawEffect).replace(std::string(drawEffect).find("o.uv = i.uv;"), 12, "o.uv = i.uv +;");
    const CompiledPass pass = compilePass(broken, {{"MINUS_HACK", "1"}});
    EXPECT_FALSE(pass.translated.ok);
    EXPECT_NE(pass.errors.find("effect:10:"), std::string::npos) << pass.errors;
    EXPECT_NE(pass.errors.find("error"), std::string::npos) << pass.errors;
}

TEST(EffectCompiler, MissingMacroIsACompileError) {
    // With no macro given, the name reaches psMain as an undeclared identifier and the error must
    // quote it.
    const CompiledPass pass = compilePass(drawEffect);
    EXPECT_FALSE(pass.translated.ok);
    EXPECT_NE(pass.errors.find("MINUS_HACK"), std::string::npos) << pass.errors;
}

struct RefusedCase {
    // Passed to compilePass without macros, so it must be complete in itself.
    const char* source;
    // Labels a failure in the test output and takes no part in the check.
    const char* exercises;
    const char* message; // part of the expected error text
};

// Each source is small and breaks one rule, so the expected message can come from that rule alone.
// The include case has no technique and therefore has to be refused before compilePass asks for
// the first one.
const RefusedCase refusedCases[] = {
    {"float4 v(float4 p : POSITION) : SV_Position { return p; }\n"
     "float4 p() : SV_Target0 { return 1; }\n"
     "technique T { pass P { VertexShader = compile ps_3_0 v(); PixelShader = compile ps_3_0 p(); } }",
     "pixel profile for the vertex shader", "'ps_3_0' is not a vertex shader profile"},
    {"float4 v(float4 p : BLENDWEIGHT) : SV_Position { return p; }\n"
     "float4 p() : SV_Target0 { return 1; }\n"
     "technique T { pass P { VertexShader = compile vs_3_0 v(); PixelShader = compile ps_3_0 p(); } }",
     "vertex input the device cannot feed", "semantic 'BLENDWEIGHT'"},
    {"float4 v(float4 p : POSITION) : SV_Position { return p; }\n"
     "float4 p() : SV_Target5 { return 1; }\n"
     "technique T { pass P { VertexShader = compile vs_3_0 v(); PixelShader = compile ps_3_0 p(); } }",
     "render target beyond the fourth", "use SV_Target0 to SV_Target3"},
    {"cbuffer Extra { float k; };\nfloat j;\n"
     "float4 v(float4 p : POSITION) : SV_Position { return p * k * j; }\n"
     "float4 p() : SV_Target0 { return 1; }\n"
     "technique T { pass P { VertexShader = compile vs_3_0 v(); PixelShader = compile ps_3_0 p(); } }",
     "parameters outside the global block", "cbuffer blocks are not supported"},
    {"#include \"other.fx\"\n", "include directive", "#include"},
    {"float4 v(float4 p : POSITION) : SV_Position { return p; }\n"
     "technique T { pass P { VertexShader = compile vs_3_0 v(); PixelShader = compile ps_3_0 missing(); } }",
     "entry point that does not exist", "compiling missing as ps_3_0"},
};

TEST(EffectCompiler, RefusesWhatTheDeviceCannotRunWithAMessage) {
    // EXPECT rather than ASSERT lets the remaining cases run after one fails.
    for (const RefusedCase& c : refusedCases) {
        const CompiledPass pass = compilePass(c.source);
        EXPECT_FALSE(pass.translated.ok) << c.exercises;
        EXPECT_NE(pass.errors.find(c.message), std::string::npos) << c.exercises << ": " << pass.errors;
    }
}

// Trailing digits become the index, with more than one digit allowed, and the name comes back in
// upper case so that later comparisons need not care how the effect spelt it. No digits means
// index 0.
TEST(EffectCompiler, SplitsSemanticsIntoUsageAndIndex) {
    EXPECT_EQ(splitSemantic("TEXCOORD3").name, "TEXCOORD");
    EXPECT_EQ(splitSemantic("TEXCOORD3").index, 3u);
    EXPECT_EQ(splitSemantic("texcoord12").index, 12u);
    EXPECT_EQ(splitSemantic("Position").name, "POSITION");
    EXPECT_EQ(splitSemantic("Position").index, 0u);
    EXPECT_EQ(splitSemantic("").name, "");
}

} // namespace
