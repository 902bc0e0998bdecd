/*
 * Checks how effect text is split in two: a structure of parameters, samplers, techniques and
 * passes, and shader source that a plain HLSL compiler can take. Effect syntax is blanked out of
 * that source but its line breaks stay, so later compiler messages still point at the right line.
 * Malformed text must give a particular outcome, a line and a message, and an empty structure. One
 * long sample serves the successful cases and a table of short texts serves the failures.
 */
#include "effect_parser.h"

#include <gtest/gtest.h>

namespace {

using d3dx9port::ParameterKind;
using d3dx9port::parseEffect;
using d3dx9port::ParseOutcome;

constexpr char effectText[] = R"(float value = 0.5;
float4x4 World : WORLD;
float weights[9] < string UIName = "w"; > = {1, 2, 3, -4, 5, 6, 7, 8, 9};
float2 a, b = float2(1, 2);
Texture2D texScene;
TextureCube texCube;
Texture3D<float4> texVolume;
SamplerState sScene { Filter = MIN_MAG_MIP_LINEAR; AddressU = Clamp; AddressV = Clamp; };
SamplerState sOld = sampler_state { MinFilter = Point; };
static const float Scale = 2.0;
string Description = "not a parameter";
struct VSOut { float4 pos : SV_Position; float2 uv : TEXCOORD0; };
VSOut vsMain(float4 pos : POSITION, float2 uv : TEXCOORD0) { VSOut o; o.pos = pos; o.uv = uv; return o; }
float4 psMain(VSOut i) : SV_Target0 { return texScene.Sample(sScene, i.uv) * value; }
technique Draw < int order = 1; > {
    pass P0 { VertexShader = compile vs_3_0 vsMain(); PixelShader = compile ps_3_0 psMain();
              CullMode = None; ColorWriteEnable[1] = RED | GREEN; }
    pass { VertexShader = compile vs_1_1 vsMain(); PixelShader = NULL; }
}
technique11 Second { pass P { } };
)";

TEST(EffectParser, ReadsParametersSamplersTechniquesAndPasses) {
    const auto result = parseEffect(effectText);
    ASSERT_EQ(result.outcome, ParseOutcome::Ok) << result.message;
    const auto& effect = result.effect;

    // Three numeric declarations, then a and b from one shared declaration, then three textures,
    // in source order.
    ASSERT_EQ(effect.parameters.size(), 8u);
    EXPECT_EQ(effect.parameters[0].name, "value");
    EXPECT_EQ(effect.parameters[0].defaults, std::vector<float>{0.5f});
    EXPECT_EQ(effect.parameters[1].rows, 4u);
    EXPECT_EQ(effect.parameters[1].columns, 4u);
    EXPECT_EQ(effect.parameters[2].elements, 9u);
    // The minus sign has to be read as part of the number, and the annotation in front of the
    // initialiser must not get in the way.
    EXPECT_EQ(effect.parameters[2].defaults, (std::vector<float>{1, 2, 3, -4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(effect.parameters[3].name, "a");
    EXPECT_EQ(effect.parameters[4].name, "b");
    // The float2 constructor is flattened to its arguments.
    EXPECT_EQ(effect.parameters[4].defaults, (std::vector<float>{1, 2}));
    EXPECT_EQ(effect.parameters[5].kind, ParameterKind::Texture2D);
    EXPECT_EQ(effect.parameters[6].kind, ParameterKind::TextureCube);
    EXPECT_EQ(effect.parameters[7].kind, ParameterKind::Texture3D);

    // Both ways of writing a sampler count, the state block alone and the older sampler_state
    // form.
    ASSERT_EQ(effect.samplers.size(), 2u);
    EXPECT_EQ(effect.samplers[0].name, "sScene");
    ASSERT_EQ(effect.samplers[0].states.size(), 3u);
    EXPECT_EQ(effect.samplers[0].states[0].name, "Filter");
    EXPECT_EQ(effect.samplers[0].states[0].value, "MIN_MAG_MIP_LINEAR");
    EXPECT_EQ(effect.samplers[1].name, "sOld");
    EXPECT_EQ(effect.samplers[1].states.size(), 1u);

    ASSERT_EQ(effect.techniques.size(), 2u);
    const auto& draw = effect.techniques[0];
    EXPECT_EQ(draw.name, "Draw");
    ASSERT_EQ(draw.passes.size(), 2u);
    EXPECT_EQ(draw.passes[0].name, "P0");
    EXPECT_EQ(draw.passes[0].vertexShader.profile, "vs_3_0");
    EXPECT_EQ(draw.passes[0].vertexShader.entry, "vsMain");
    EXPECT_EQ(draw.passes[0].pixelShader.entry, "psMain");
    // Shader assignments are kept apart from the states, which leaves CullMode and
    // ColorWriteEnable here.
    ASSERT_EQ(draw.passes[0].states.size(), 2u);
    EXPECT_EQ(draw.passes[0].states[1].name, "ColorWriteEnable");
    // The bracketed number is split off from the name, so the state resolver receives the two
    // separately.
    EXPECT_EQ(draw.passes[0].states[1].index, 1u);
    EXPECT_EQ(draw.passes[0].states[1].value, "RED | GREEN");
    EXPECT_EQ(draw.passes[0].states[1].line, 17u);
    // A pass without a name is allowed, and PixelShader = NULL reads as an empty entry point, not
    // as an error.
    EXPECT_EQ(draw.passes[1].name, "");
    EXPECT_TRUE(draw.passes[1].pixelShader.entry.empty());
    // The technique11 keyword and the stray semicolon after the block are both accepted.
    EXPECT_EQ(effect.techniques[1].name, "Second");
}

TEST(EffectParser, BlanksEffectOnlyTextAndKeepsLines) {
    const auto result = parseEffect(effectText);
    ASSERT_EQ(result.outcome, ParseOutcome::Ok) << result.message;
    const std::string& code = result.effect.shaderSource;
    // The sample has 21 lines and thus 20 line breaks; losing one would shift the line numbers in
    // compiler errors.
    EXPECT_EQ(std::count(code.begin(), code.end(), '\n'), 20);
    EXPECT_EQ(code.find("technique"), std::string::npos);
    // A semantic on a global goes, while those on functions and structure members stay because the
    // compiler needs them; SV_Target0 is checked below.
    EXPECT_EQ(code.find("WORLD"), std::string::npos);
    EXPECT_EQ(code.find("UIName"), std::string::npos);
    EXPECT_EQ(code.find("MIN_MAG"), std::string::npos);
    EXPECT_EQ(code.find("Description"), std::string::npos);
    EXPECT_NE(code.find("float value"), std::string::npos);
    EXPECT_NE(code.find("SamplerState sScene"), std::string::npos);
    EXPECT_NE(code.find("SamplerState sOld"), std::string::npos);
    // The older form loses its initialiser but keeps its declaration, so shader code can still
    // refer to sOld.
    EXPECT_EQ(code.find("sampler_state"), std::string::npos);
    EXPECT_NE(code.find("static const float Scale = 2.0;"), std::string::npos);
    EXPECT_NE(code.find("float4 psMain(VSOut i) : SV_Target0"), std::string::npos);
}

// One broken text with the outcome and the line it must report; exercises just labels a failure.
struct MalformedCase {
    const char* text;
    const char* exercises;
    ParseOutcome expected;
    unsigned line;
};

const MalformedCase malformedCases[] = {
    {"float a;\n/* never closed", "block comment without end", ParseOutcome::UnterminatedComment, 2},
    {"float a < string s = \"open; > ;", "string without closing quote", ParseOutcome::UnterminatedString, 1},
    {"float a;\n\x01", "control character", ParseOutcome::BadCharacter, 2},
    {"float a;\xC3\xA4", "byte above 0x7F", ParseOutcome::BadCharacter, 1},
    {"float4 f() { return 1; ", "brace never closed", ParseOutcome::UnbalancedBrackets, 1},
    {"float4 f() ) { }", "closing bracket without opening", ParseOutcome::UnbalancedBrackets, 1},
    {"float4 f(] { }", "mismatched bracket kinds", ParseOutcome::UnbalancedBrackets, 1},
    {"float a < int x = 1; ", "annotation never closed", ParseOutcome::UnclosedAnnotation, 1},
    {"float a, ;", "declarator without a name", ParseOutcome::ExpectedName, 1},
    {"SamplerState ;", "sampler without a name", ParseOutcome::ExpectedName, 1},
    {"float a[0];", "empty array", ParseOutcome::BadArraySize, 1},
    {"float a[n];", "array size not a number", ParseOutcome::BadArraySize, 1},
    {"float a[99999999999];", "array size out of range", ParseOutcome::BadArraySize, 1},
    {"technique T pass P { }", "technique without braces", ParseOutcome::ExpectedBlock, 1},
    {"technique T { P { } }", "pass keyword missing", ParseOutcome::ExpectedBlock, 1},
    {"technique T { pass P ; }", "pass without braces", ParseOutcome::ExpectedBlock, 1},
    {"technique T { pass P {\n CullMode None; } }", "state without '='", ParseOutcome::BadAssignment, 2},
    {"technique T { pass P { CullMode = ; } }", "state without a value", ParseOutcome::BadAssignment, 1},
    {"technique T { pass P { CullMode = None } }", "state without ';'", ParseOutcome::BadAssignment, 1},
    {"technique T { pass P { = None; } }", "state without a name", ParseOutcome::BadAssignment, 1},
    {"technique T { pass P { ColorWriteEnable[x] = 0; } }", "state index not a number",
     ParseOutcome::BadAssignment, 1},
    {"SamplerState s { Filter; };", "sampler state without value", ParseOutcome::BadAssignment, 1},
    {"technique T { pass P { VertexShader = vsMain; } }", "shader without compile", ParseOutcome::BadShader,
     1},
    {"technique T { pass P { PixelShader = compile ps_3_0; } }", "compile without entry",
     ParseOutcome::BadShader, 1},
    {"technique T { pass P { PixelShader = compile ps_3_0 f() g; } }", "tokens after the entry",
     ParseOutcome::BadShader, 1},
    {"technique T { pass P { PixelShader = compile ps_3_0 f(2); } }", "uniform shader arguments",
     ParseOutcome::ShaderArguments, 1},
    {"texture t;\nsampler2D s = sampler_state { Texture = <t>; };", "the D3D9 sampler syntax",
     ParseOutcome::UnsupportedSampler, 2},
};

TEST(EffectParser, RejectsEachMalformedInputWithItsOutcomeAndLine) {
    for (const MalformedCase& c : malformedCases) {
        const auto result = parseEffect(c.text);
        EXPECT_EQ(result.outcome, c.expected)
            << c.exercises << ": got " << d3dx9port::parseOutcomeName(result.outcome) << " "
            << result.message;
        EXPECT_EQ(result.line, c.line) << c.exercises;
        // Searching backwards from position 0 can match only at the very start, so this tests that
        // the message begins with its line.
        EXPECT_EQ(result.message.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << c.exercises;
        // Several texts declare a valid parameter before the mistake; it must not survive in the
        // result.
        EXPECT_TRUE(result.effect.techniques.empty() && result.effect.parameters.empty()) << c.exercises;
    }
}

// Text without effect syntax is valid and gives an empty structure. A function is not taken for a
// parameter, although it starts with a type and a name just as one does, and a preprocessor line
// is let through.
TEST(EffectParser, EmptyAndCodeOnlyTextsHaveNoStructure) {
    for (const char* text : {"", "   \n", "// only a comment", "float4 f() { return 0; }", "#line 1\n"}) {
        const auto result = parseEffect(text);
        EXPECT_EQ(result.outcome, ParseOutcome::Ok) << text;
        EXPECT_TRUE(result.effect.parameters.empty() && result.effect.techniques.empty()) << text;
    }
}

} // namespace
