/*
 * Compiles HLSL effect sources and checks what comes out: the techniques and passes, the device
 * states and texture stages of a pass, and the error text when compilation fails. The parameters
 * and uniform layout of a compiled effect go on into a ParameterStore, whose packed bytes are read
 * back as a shader would read them. Tables and single cases drive the resolvers that turn written
 * state names and values into Direct3D 9 states. One source text, twoTechniques, serves several
 * tests, so a change to it moves expected counts, indices and a line number.
 */
#include "effect_creation.h"
#include "effect_parameters.h"

#include <bit>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using namespace d3dx9port;

// Passed to compileEffect to map a semantic to a location: POSITION takes 0, TEXCOORD0 takes 2,
// TEXCOORD1 takes 3, and -1 answers a usage it does not know. The index of POSITION is ignored.
int anyLocation(std::string_view usage, unsigned index) {
    return usage == "POSITION" ? 0 : usage == "TEXCOORD" ? 2 + static_cast<int>(index) : -1;
}

constexpr char twoTechniques[] = R"(
float4x4 M;
row_major float4x4 R;
float4 tint = float4(0.25, 0.5, 0.75, 1);
Texture2D texA;
Texture2D texB;
SamplerState sLinear { Filter = MIN_MAG_MIP_LINEAR; AddressU = Clamp; AddressV = Wrap; };
SamplerState sPoint { Filter = MIN_MAG_MIP_POINT; };
struct V { float4 pos : SV_Position; float2 uv : TEXCOORD0; };
V vs(float4 p : POSITION, float2 uv : TEXCOORD0) { V o; o.pos = mul(mul(p, M), R); o.uv = uv; return o; }
float4 ps(V i) : SV_Target0 { return texA.Sample(sLinear, i.uv) + texB.Sample(sPoint, i.uv) * tint; }
float4 psB(V i) : SV_Target0 { return texB.Sample(sLinear, i.uv); }
technique First {
    pass A { VertexShader = compile vs_3_0 vs(); PixelShader = compile ps_3_0 ps();
             AlphaBlendEnable = true; SrcBlend = One; DestBlend = D3DBLEND_INVSRCALPHA; ZEnable = false; }
    pass B { VertexShader = compile vs_3_0 vs(); PixelShader = compile ps_3_0 psB(); CullMode = CCW; }
}
technique Second { pass { VertexShader = compile vs_3_0 vs(); PixelShader = compile ps_3_0 psB(); } }
)";

TEST(EffectCreation, CompilesTechniquesWithStatesAndStages) {
    const CompileEffectResult result = compileEffect(twoTechniques, {}, anyLocation);
    ASSERT_TRUE(result.ok) << result.errors;
    const CompiledEffect& effect = result.effect;
    ASSERT_EQ(effect.techniques.size(), 2u);
    ASSERT_EQ(effect.techniques[0].passes.size(), 2u);
    const CompiledPass& a = effect.techniques[0].passes[0];
    ASSERT_EQ(a.renderStates.size(), 7u); // the four written, then masks for the unwritten targets 1 to 3
    // Written states keep their source order at 0 to 3, so the masks for targets 1 to 3 stand at 4
    // to 6.
    EXPECT_EQ(a.renderStates[4].state, D3DRS_COLORWRITEENABLE1);
    EXPECT_EQ(a.renderStates[6].state, D3DRS_COLORWRITEENABLE3);
    EXPECT_EQ(a.renderStates[6].value, 0u);
    EXPECT_EQ(a.renderStates[0].state, D3DRS_ALPHABLENDENABLE);
    EXPECT_EQ(a.renderStates[0].value, 1u);
    EXPECT_EQ(a.renderStates[1].value, static_cast<DWORD>(D3DBLEND_ONE));
    EXPECT_EQ(a.renderStates[2].value, static_cast<DWORD>(D3DBLEND_INVSRCALPHA));
    EXPECT_EQ(a.renderStates[3].value, 0u);
    ASSERT_EQ(a.stages.size(), 2u);
    EXPECT_EQ(a.stages[0].textureName, "texA");
    // Filter becomes three states, minification, magnification and mip, at 0 to 2; AddressU and
    // AddressV follow at 3 and 4.
    ASSERT_EQ(a.stages[0].samplerStates.size(), 5u);
    EXPECT_EQ(a.stages[0].samplerStates[0].state, D3DSAMP_MINFILTER);
    EXPECT_EQ(a.stages[0].samplerStates[0].value, static_cast<DWORD>(D3DTEXF_LINEAR));
    EXPECT_EQ(a.stages[0].samplerStates[3].value, static_cast<DWORD>(D3DTADDRESS_CLAMP));
    EXPECT_EQ(a.stages[0].samplerStates[4].value, static_cast<DWORD>(D3DTADDRESS_WRAP));
    EXPECT_EQ(a.stages[1].textureName, "texB");
    EXPECT_EQ(a.stages[1].samplerStates[2].value, static_cast<DWORD>(D3DTEXF_POINT));
    const CompiledPass& b = effect.techniques[0].passes[1];
    // psB samples texB alone, so texB is stage 0 here although it was stage 1 in pass A: stages
    // are numbered per pass.
    ASSERT_EQ(b.stages.size(), 1u);
    EXPECT_EQ(b.stages[0].textureName, "texB");
    EXPECT_EQ(b.renderStates[0].value, static_cast<DWORD>(D3DCULL_CCW));
    EXPECT_EQ(effect.techniques[1].name, "Second");
}

TEST(EffectCreation, ReadsFilesWithAByteOrderMarkAndWindowsLineEnds) {
    std::string windows = "\xEF\xBB\xBF";
    for (char c : std::string(twoTechniques)) {
        if (c == '\n')
            windows += '\r';
        windows += c;
    }
    const CompileEffectResult result = compileEffect(windows, {}, anyLocation);
    ASSERT_TRUE(result.ok) << result.errors;
    EXPECT_EQ(result.effect.techniques.size(), 2u);
}

TEST(EffectCreation, PacksMatricesSoHlslSeesRowsAsWritten) {
    const CompileEffectResult result = compileEffect(twoTechniques, {}, anyLocation);
    ASSERT_TRUE(result.ok) << result.errors;
    ParameterStore store(result.effect.parameters);
    float matrix[16];
    for (int i = 0; i < 16; ++i)
        matrix[i] = static_cast<float>(i); // m[r][c] = 4r + c
    // Both matrices get the same sixteen numbers, so a difference in the block comes from the
    // packing alone.
    ASSERT_TRUE(store.setFloats(store.find("M"), matrix, 16));
    ASSERT_TRUE(store.setFloats(store.find("R"), matrix, 16));
    const UniformBlockLayout& layout = result.effect.techniques[0].passes[0].program.globals;
    std::vector<std::uint8_t> block;
    store.pack(layout, block);
    for (const UniformMember& member : layout.members) {
        if (member.name == "tint") {
            float tint[4];
            std::memcpy(tint, block.data() + member.offset, 16);
            EXPECT_EQ(tint[2], 0.75f); // the default from the initialiser
            continue;
        }
        // Element (r, c) as the shader reads it: SPIR-V column r, component c.
        for (unsigned r = 0; r < 4; ++r)
            for (unsigned c = 0; c < 4; ++c) {
                // For r = 1, c = 2 and a stride of 16, a row-major member is read at offset + 2 ×
                // 16 + 4 = offset + 36 and the other at offset + 1 × 16 + 8 = offset + 24; both
                // must hold 4 × 1 + 2 = 6.
                const unsigned at = member.offset + (member.rowMajor ? c * member.matrixStride + r * 4
                                                                     : r * member.matrixStride + c * 4);
                float value = 0;
                std::memcpy(&value, block.data() + at, 4);
                EXPECT_EQ(value, static_cast<float>(4 * r + c)) << member.name << " " << r << "," << c;
            }
    }
    // The two packings really are laid out differently, and both came out right above.
    EXPECT_NE(layout.members[0].rowMajor, layout.members[1].rowMajor);
}

TEST(EffectCreation, ParameterStoreClampsCountsAndRefusesWrongKinds) {
    // f holds one float, arr three elements of four floats, 12 in all, and t a texture with no
    // floats.
    ParameterStore store({{"f", ParameterKind::Float, 1, 1, 0, {}},
                          {"arr", ParameterKind::Float, 1, 4, 3, {}},
                          {"t", ParameterKind::Texture2D, 1, 1, 0, {}}});
    const float many[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    const auto before = store.version();
    // Twenty floats are offered to both: f keeps the first and arr the first twelve, so the last
    // one read back below is 12.
    EXPECT_TRUE(store.setFloats(store.find("f"), many, 20));
    EXPECT_TRUE(store.setFloats(store.find("arr"), many, 20));
    EXPECT_GT(store.version(), before);
    float back[12] = {};
    EXPECT_TRUE(store.getFloats(store.find("arr"), back, 12));
    EXPECT_EQ(back[11], 12.0f);
    EXPECT_FALSE(store.setFloats(store.find("t"), many, 1));
    EXPECT_FALSE(store.setTexture(store.find("f"), nullptr));
    EXPECT_EQ(store.find("missing"), -1);
    const auto unchanged = store.version();
    // f already holds 1 from the clamped write above, and many[0] is 1 again, so the version stays
    // put.
    EXPECT_TRUE(store.setFloats(store.find("f"), many, 1));
    EXPECT_EQ(store.version(), unchanged); // same value: no new upload needed
}

// One written state and what it must resolve to. The index is the number given beside the name,
// which picks the target for ColorWriteEnable.
struct StateCase {
    const char* name;
    unsigned index;
    const char* value;
    D3DRENDERSTATETYPE state;
    DWORD expected;
};

// Names and values match without regard to case, and a value may be a bare word, a D3DBLEND_ name,
// a number or a mask: RED | GREEN | ALPHA is 1 + 2 + 8 = 0xB. The target of a write mask may be
// given by index or as a digit in the name. A depth bias is a float whose bits travel in the
// DWORD.
const StateCase stateCases[] = {
    {"zenable", 0, "TRUE", D3DRS_ZENABLE, 1},
    {"ZWriteEnable", 0, "false", D3DRS_ZWRITEENABLE, 0},
    {"ZFunc", 0, "LessEqual", D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
    {"CullMode", 0, "none", D3DRS_CULLMODE, D3DCULL_NONE},
    {"FillMode", 0, "Solid", D3DRS_FILLMODE, D3DFILL_SOLID},
    {"BlendOp", 0, "RevSubtract", D3DRS_BLENDOP, D3DBLENDOP_REVSUBTRACT},
    {"SrcBlend", 0, "D3DBLEND_SRCALPHA", D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
    {"DestBlend", 0, "2", D3DRS_DESTBLEND, 2},
    {"ColorWriteEnable", 0, "RED | GREEN | ALPHA", D3DRS_COLORWRITEENABLE, 0xB},
    {"ColorWriteEnable", 1, "0", D3DRS_COLORWRITEENABLE1, 0},
    {"ColorWriteEnable3", 0, "0x0F", D3DRS_COLORWRITEENABLE3, 0xF},
    {"StencilPass", 0, "Replace", D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE},
    {"AlphaRef", 0, "128", D3DRS_ALPHAREF, 128},
    {"DepthBias", 0, "0.5f", D3DRS_DEPTHBIAS, std::bit_cast<DWORD>(0.5f)},
};

TEST(EffectStates, ResolvesEachWrittenFormOfARenderState) {
    for (const StateCase& c : stateCases) {
        // Fresh for each case, so the size check proves that one written state yields exactly one
        // device state.
        std::vector<RenderStateValue> out;
        std::string error;
        ASSERT_TRUE(resolveRenderState({c.name, c.index, c.value, 1}, out, error)) << c.name << ": " << error;
        ASSERT_EQ(out.size(), 1u) << c.name;
        EXPECT_EQ(out[0].state, c.state) << c.name;
        EXPECT_EQ(out[0].value, c.expected) << c.name << " = " << c.value;
    }
}

TEST(EffectStates, RefusesUnknownStatesAndValuesByName) {
    std::vector<RenderStateValue> render;
    std::vector<SamplerStateValue> sampler;
    std::string error;
    EXPECT_FALSE(resolveRenderState({"ZEnabel", 0, "true", 3}, render, error));
    EXPECT_EQ(error, "line 3: unknown state 'ZEnabel'");
    EXPECT_FALSE(resolveRenderState({"CullMode", 0, "Sideways", 4}, render, error));
    EXPECT_EQ(error, "line 4: 'Sideways' is not a value of state 'CullMode'");
    // Only turning alpha testing on is refused; the same state set to false is accepted below.
    EXPECT_FALSE(resolveRenderState({"AlphaTestEnable", 0, "true", 9}, render, error));
    EXPECT_EQ(error, "line 9: alpha testing is not supported; use clip() or discard in the pixel shader");
    EXPECT_TRUE(resolveRenderState({"AlphaTestEnable", 0, "false", 9}, render, error));
    // Drops whatever the accepted AlphaTestEnable produced, so the empty check below speaks for
    // the refusals that follow.
    render.clear();
    // Direct3D 9 has write masks for targets 0 to 3, so index 4 has no state to go to.
    EXPECT_FALSE(resolveRenderState({"ColorWriteEnable", 4, "0", 5}, render, error));
    EXPECT_FALSE(resolveRenderState({"ColorWriteEnable", 0, "RED | PINK", 5}, render, error));
    EXPECT_FALSE(resolveSamplerState({"Filter", 0, "MIN_MAG_MIP_CUBIC", 6}, sampler, error));
    EXPECT_FALSE(resolveSamplerState({"AddressQ", 0, "Clamp", 7}, sampler, error));
    EXPECT_TRUE(render.empty());
    // A limit this large holds nothing back, so it is accepted and adds no sampler state.
    EXPECT_TRUE(resolveSamplerState({"MaxLOD", 0, "3.4e38", 8}, sampler, error));
    EXPECT_TRUE(sampler.empty());
}

TEST(EffectCreation, CollectsEveryPassError) {
    const std::string source =
        std::string(twoTechniques)
            .replace(std::string(twoTechniques).find("CullMode = CCW"), 14, "CullMode = Up");
    const CompileEffectResult badState = compileEffect(source, {}, anyLocation);
    EXPECT_FALSE(badState.ok);
    EXPECT_NE(badState.errors.find("pass 'B', line 16: 'Up' is not a value of state 'CullMode'"),
              std::string::npos)
        << badState.errors;

    const CompileEffectResult noPixel =
        compileEffect("float4 v(float4 p : POSITION) : SV_Position { return p; }\n"
                      "technique T { pass P { VertexShader = compile vs_3_0 v(); } }",
                      {}, anyLocation);
    EXPECT_FALSE(noPixel.ok);
    EXPECT_NE(noPixel.errors.find("needs both a vertex and a pixel shader"), std::string::npos)
        << noPixel.errors;

    const CompileEffectResult parseError = compileEffect("technique T { pass P { x } }", {}, anyLocation);
    EXPECT_FALSE(parseError.ok);
    EXPECT_NE(parseError.errors.find("line 1: expected '=' after state 'x'"), std::string::npos)
        << parseError.errors;
}

} // namespace

namespace {

// Found by fuzzing: glslang 12 reads through a null pointer on this text.
constexpr char crashesGlslang[] = "float4x4 View;struct VSIn{\n};\nstruct VSOut {};\nVSOut v(VSIn){\n"
                                  "flo1 woGL__lidire}\ntechnique{pass{VertexShader= compile vs_ v();"
                                  "PixelShader= compile _ p();}\n}\n";

// The same code under passes of other shapes: whichever pass the crash is met in, the effect's
// message says that the compiler stopped, once.
constexpr char crashingCode[] = "float4x4 View;struct VSIn{\n};\nstruct VSOut {};\nVSOut v(VSIn){\n"
                                "flo1 woGL__lidire}\n";

TEST(EffectCreation, ACompilerCrashBecomesAFailureAndLaterEffectsStillCompile) {
    // The shapes are a single pass, a pass without a vertex shader followed by a full one, and two
    // techniques of which the first has no pixel shader.
    const std::string shapes[] = {
        crashesGlslang,
        std::string(crashingCode) + "technique{pass{PixelShader= compile ps_3_0 q();}\n"
                                    "pass{VertexShader= compile vs_ v();PixelShader= compile _ p();}}\n",
        std::string(crashingCode) +
            "technique A{pass{VertexShader= compile vs_3_0 v();}}\n"
            "technique B{pass{VertexShader= compile vs_ w();PixelShader= compile _ p();}}\n",
    };
    for (const std::string& source : shapes) {
        const CompileEffectResult crashed = compileEffect(source, {}, anyLocation);
        EXPECT_FALSE(crashed.ok);
        const std::size_t at = crashed.errors.find("the HLSL compiler stopped");
        EXPECT_NE(at, std::string::npos) << source << "\n" << crashed.errors;
        // The search resumes one past the first hit, so a second copy of the message would be
        // found. Without a first hit, at + 1 wraps to 0 and the whole text is searched again.
        EXPECT_EQ(crashed.errors.find("the HLSL compiler stopped", at + 1), std::string::npos)
            << crashed.errors;
    }
    // The same process then compiles a good effect, so a crash must leave the compiler usable.
    const CompileEffectResult next = compileEffect(twoTechniques, {}, anyLocation);
    EXPECT_TRUE(next.ok) << next.errors;
}

} // namespace
