/*
 * Checks D3DX effects end to end: HLSL text is compiled, parameters are set, a quad is drawn and
 * the resulting pixels or device states are compared. Most shader sources are quadCode plus a
 * technique written in the test, joined by effectWith. Each test owns its effect and must release
 * it, and must unbind any texture or render target it bound, because the fixture expects the
 * device's reference count to reach 0. Expected pixels are written as 0xRRGGBBAA.
 */
#include "effect_render_fixture.h"

#include <cmath>
#include <cstring>

namespace {

// Common code of the test effects: the quad's vertices pass through World, the pixel shader writes
// the parameter colour.
constexpr char quadCode[] = R"(
float4x4 World;
float4 colour = float4(1, 1, 1, 1);
struct V { float4 pos : SV_Position; float4 uv : TEXCOORD0; };
V vsWorld(float4 pos : POSITION, float4 uv : TEXCOORD0) { V o; o.pos = mul(pos, World); o.uv = uv; return o; }
V vsPlain(float4 pos : POSITION, float4 uv : TEXCOORD0) { V o; o.pos = pos; o.uv = uv; return o; }
float4 psColour(V i) : SV_Target0 { return colour; }
)";

std::string effectWith(const std::string& techniques) {
    return std::string(quadCode) + techniques;
}

// Ends with a semicolon, so a test can append further state assignments inside the same pass.
constexpr char plainPass[] =
    "VertexShader = compile vs_3_0 vsPlain(); PixelShader = compile ps_3_0 psColour();";

TEST_F(EffectRenderTest, SetMatrixPlacesGeometryAsRowVectorsTimesTheMatrix) {
    ID3DXEffect* effect = createEffect(effectWith("technique T { pass P { VertexShader = compile vs_3_0 "
                                                  "vsWorld(); PixelShader = compile ps_3_0 psColour(); } }"));
    ASSERT_NE(effect, nullptr);
    // Scaling first, then translation: the quad shrinks to a quarter and moves to the upper right,
    // covering clip x and y from 0.25 to 0.75, which is pixels 40 … 56 across and 8 … 24 down.
    D3DXMATRIX scaling, translation, world;
    D3DXMatrixScaling(&scaling, 0.25f, 0.25f, 1.0f);
    D3DXMatrixTranslation(&translation, 0.5f, 0.5f, 0.0f);
    // With row vectors the left factor applies first. A corner at 1 becomes 1 * 0.25 + 0.5 = 0.75,
    // and one at -1 becomes 0.25.
    D3DXMatrixMultiply(&world, &scaling, &translation);
    ASSERT_EQ(effect->SetMatrix("World", &world), D3D_OK);
    clear();
    drawTechnique(effect, "T");
    EXPECT_EQ(backBufferPixel(48, 16), 0xFFFFFFFFu);
    EXPECT_EQ(backBufferPixel(42, 10), 0xFFFFFFFFu);
    // The swapped order would span clip -0.125 to 0.375, which is pixels 28 to 44 across and 20 to
    // 36 down, so the centre pixel would turn white. The clear colour has zero alpha, yet the back
    // buffer is expected to read as opaque black.
    EXPECT_EQ(backBufferPixel(32, 32), 0x000000FFu);
    EXPECT_EQ(backBufferPixel(48, 48), 0x000000FFu); // where a flipped y would put it
    EXPECT_EQ(backBufferPixel(20, 20), 0x000000FFu); // where translation-then-scaling would put it
    effect->Release();
}

// Uploads one matrix to a parameter with default packing and to a row_major one. Both must give
// the same elements in the shader, so the storage order of the constant must not leak through
// SetMatrix.
TEST_F(EffectRenderTest, MatrixElementsReachHlslAtTheirRowAndColumn) {
    ID3DXEffect* effect = createEffect(effectWith(R"(
float4x4 M;
row_major float4x4 R;
float4 psElement(V i) : SV_Target0 { return float4(M[1][2], M[2][1], R[1][2], R[2][1]); }
technique T { pass P { VertexShader = compile vs_3_0 vsPlain(); PixelShader = compile ps_3_0 psElement(); } }
)"));
    ASSERT_NE(effect, nullptr);
    D3DXMATRIX m;
    std::memset(&m, 0, sizeof m);
    // The two elements differ on purpose: a transposed upload of M would swap red and green,
    // giving 128 and 255 instead of 255 and 128. Blue repeats the check of element [1][2] for R.
    m._23 = 1.0f; // row 1, column 2
    m._32 = 0.5f;
    effect->SetMatrix("M", &m);
    effect->SetMatrix("R", &m);
    clear();
    drawTechnique(effect, "T");
    const std::uint32_t p = backBufferPixel(32, 32);
    EXPECT_EQ(red(p), 255);
    EXPECT_NEAR(green(p), 128, 1);
    EXPECT_EQ(blue(p), 255);
    effect->Release();
}

TEST_F(EffectRenderTest, PassBlendStatesAddAndCommitChangesSendsNewValues) {
    ID3DXEffect* effect =
        createEffect(effectWith(std::string("technique Add { pass P { ") + plainPass +
                                " AlphaBlendEnable = true; SrcBlend = One; DestBlend = One; } }"));
    ASSERT_NE(effect, nullptr);
    clear();
    // The sums are red 0.25 + 0.25 = 0.5, green 0.125 + 0 and blue 0 + 0.5, or about 128, 32 and
    // 128 in bytes. If the second colour never reached the shader, green would be 64 and blue 0;
    // without blending, red would be 64 and green 0.
    const D3DXVECTOR4 first(0.25f, 0.125f, 0.0f, 1.0f), second(0.25f, 0.0f, 0.5f, 1.0f);
    effect->SetTechnique("Add");
    UINT passes = 0;
    effect->Begin(&passes, 0);
    effect->SetVector("colour", &first);
    effect->BeginPass(0);
    drawQuad();
    effect->SetVector("colour", &second);
    // Parameters set before BeginPass are sent by it, but a change inside an active pass reaches
    // the device only through CommitChanges.
    effect->CommitChanges();
    drawQuad();
    effect->EndPass();
    effect->End();
    const std::uint32_t p = backBufferPixel(32, 32);
    EXPECT_NEAR(red(p), 128, 1);
    EXPECT_NEAR(green(p), 32, 1);
    EXPECT_NEAR(blue(p), 128, 1);
    effect->Release();
}

TEST_F(EffectRenderTest, EndRestoresTheStatesTheTechniqueChanged) {
    ID3DXEffect* effect =
        createEffect(effectWith(std::string("technique S { pass P { ") + plainPass +
                                " CullMode = CCW; AlphaBlendEnable = true; ZFunc = Greater; } }"));
    ASSERT_NE(effect, nullptr);
    // Each starting value differs from what the pass sets, so a state that End fails to restore
    // shows up in the checks below.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    DWORD value = 0;
    effect->SetTechnique("S");
    // Null is accepted when the pass count is not wanted. Flags of 0 ask the effect to save the
    // device states it will change, so that End can put them back.
    effect->Begin(nullptr, 0);
    effect->BeginPass(0);
    device->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DCULL_CCW));
    effect->EndPass();
    effect->End();
    device->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DCULL_CW));
    device->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(FALSE));
    device->GetRenderState(D3DRS_ZFUNC, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DCMP_LESSEQUAL));

    // Without saving, the pass's states stay.
    effect->Begin(nullptr, D3DXFX_DONOTSAVESTATE);
    effect->BeginPass(0);
    effect->EndPass();
    effect->End();
    device->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DCULL_CCW));
    effect->Release();
}

TEST_F(EffectRenderTest, EndRestoresTexturesAndSamplerStatesOfItsStages) {
    ID3DXEffect* effect = createEffect(effectWith(R"(
Texture2D tex;
SamplerState s { Filter = MIN_MAG_MIP_POINT; AddressU = Mirror; };
float4 psTex(V i) : SV_Target0 { return tex.Sample(s, i.uv.xy); }
technique T { pass P { VertexShader = compile vs_3_0 vsPlain(); PixelShader = compile ps_3_0 psTex(); } }
)"));
    ASSERT_NE(effect, nullptr);
    IDirect3DTexture9 *before = nullptr, *mine = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &before, nullptr), D3D_OK);
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &mine, nullptr), D3D_OK);
    // The device starts with another texture and with clamp addressing on stage 0, the stage where
    // the effect's only texture and sampler are expected. Both must be replaced during the pass
    // and come back after End.
    device->SetTexture(0, before);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    effect->SetTexture("tex", mine);
    effect->SetTechnique("T");
    effect->Begin(nullptr, 0);
    effect->BeginPass(0);
    IDirect3DBaseTexture9* bound = nullptr;
    DWORD address = 0;
    device->GetTexture(0, &bound);
    device->GetSamplerState(0, D3DSAMP_ADDRESSU, &address);
    EXPECT_EQ(bound, mine);
    EXPECT_EQ(address, static_cast<DWORD>(D3DTADDRESS_MIRROR));
    // GetTexture adds a reference to what it returns, so each query needs its own release, or the
    // final counts of 0 would not be reached.
    portRelease(bound);
    effect->EndPass();
    effect->End();
    device->GetTexture(0, &bound);
    device->GetSamplerState(0, D3DSAMP_ADDRESSU, &address);
    EXPECT_EQ(bound, before);
    EXPECT_EQ(address, static_cast<DWORD>(D3DTADDRESS_CLAMP));
    portRelease(bound);
    // The device still references the restored texture; unbinding it lets the last Release of
    // before reach 0. In the same way the effect must go before mine is counted.
    device->SetTexture(0, nullptr);
    effect->Release(); // releases its reference to mine
    EXPECT_EQ(mine->Release(), 0u);
    EXPECT_EQ(before->Release(), 0u);
}

TEST_F(EffectRenderTest, OnePassWritesFourRenderTargets) {
    ID3DXEffect* effect = createEffect(effectWith(R"(
struct Out { float4 c0 : SV_Target0; float4 c1 : SV_Target1; float4 c2 : SV_Target2; float4 c3 : SV_Target3; };
Out psFour(V i) {
    Out o;
    o.c0 = float4(1, 0, 0, 1); o.c1 = float4(0, 1, 0, 1); o.c2 = float4(0, 0, 1, 1); o.c3 = float4(1, 1, 0, 1);
    return o;
}
technique T { pass P { VertexShader = compile vs_3_0 vsPlain(); PixelShader = compile ps_3_0 psFour(); } }
)"));
    ASSERT_NE(effect, nullptr);
    IDirect3DTexture9* targets[4] = {};
    IDirect3DSurface9* surfaces[4] = {};
    // Binding target 0 also resets the viewport to the whole 16 x 16 surface, so the quad covers
    // all of each target.
    for (DWORD i = 0; i < 4; ++i) {
        ASSERT_EQ(device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                        &targets[i], nullptr),
                  D3D_OK);
        targets[i]->GetSurfaceLevel(0, &surfaces[i]);
        device->SetRenderTarget(i, surfaces[i]);
    }
    clear();
    drawTechnique(effect, "T");
    // One distinct colour per output, so a swapped or repeated target index is caught. The values
    // are c0 to c3 of psFour in order, as RGBA bytes.
    const std::uint32_t expected[4] = {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu, 0xFFFF00FFu};
    for (int i = 0; i < 4; ++i) {
        const std::vector<std::uint8_t> pixels = d3d9test::readRgba(surfaces[i]);
        ASSERT_EQ(pixels.size(), 16u * 16u * 4u);
        EXPECT_EQ(d3d9test::pixel(pixels, 16, 8, 8), expected[i]) << "target " << i;
    }
    IDirect3DSurface9* back = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    // Slot 0 cannot be set to null, so the back buffer goes back there while the other slots are
    // emptied. Until then the device keeps references to the surfaces, and they would outlive the
    // releases below.
    device->SetRenderTarget(0, back);
    for (DWORD i = 1; i < 4; ++i)
        device->SetRenderTarget(i, nullptr);
    portRelease(back);
    for (int i = 0; i < 4; ++i) {
        portRelease(surfaces[i]);
        portRelease(targets[i]);
    }
    effect->Release();
}

// Binds three targets for a shader with a single output. Targets 1 and 2 must still show the clear
// colour after the draw.
TEST_F(EffectRenderTest, TargetsThePixelShaderDoesNotWriteKeepTheirContents) {
    ID3DXEffect* effect =
        createEffect(effectWith(std::string("technique T { pass P { ") + plainPass + " } }"));
    ASSERT_NE(effect, nullptr);
    IDirect3DTexture9* targets[3] = {};
    IDirect3DSurface9* surfaces[3] = {};
    for (DWORD i = 0; i < 3; ++i) {
        ASSERT_EQ(device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                        &targets[i], nullptr),
                  D3D_OK);
        targets[i]->GetSurfaceLevel(0, &surfaces[i]);
        device->SetRenderTarget(i, surfaces[i]);
    }
    // Clear fills all bound targets. The colour 10, 20, 30 is 0x0A, 0x14, 0x1E, hence 0x0A141EFF
    // below; target 0 turns white because the parameter colour defaults to all ones.
    clear(D3DCOLOR_ARGB(255, 10, 20, 30));
    drawTechnique(effect, "T"); // writes SV_Target0 only
    EXPECT_EQ(d3d9test::pixel(d3d9test::readRgba(surfaces[0]), 16, 8, 8), 0xFFFFFFFFu);
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(d3d9test::pixel(d3d9test::readRgba(surfaces[i]), 16, 8, 8), 0x0A141EFFu) << "target " << i;
    DWORD mask = 0;
    // The write mask of target 1 must again allow all four channels, or later draws to that slot
    // would lose their output.
    device->GetRenderState(D3DRS_COLORWRITEENABLE1, &mask);
    EXPECT_EQ(mask, 0xFu); // restored after the technique
    IDirect3DSurface9* back = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    device->SetRenderTarget(0, back);
    for (DWORD i = 1; i < 3; ++i)
        device->SetRenderTarget(i, nullptr);
    portRelease(back);
    for (int i = 0; i < 3; ++i) {
        portRelease(surfaces[i]);
        portRelease(targets[i]);
    }
    effect->Release();
}

TEST_F(EffectRenderTest, TechniquesAreFoundByNameAndByIndex) {
    ID3DXEffect* effect = createEffect(effectWith(R"(
float4 psRed(V i) : SV_Target0 { return float4(1, 0, 0, 1); }
float4 psGreen(V i) : SV_Target0 { return float4(0, 1, 0, 1); }
technique Red { pass P { VertexShader = compile vs_3_0 vsPlain(); PixelShader = compile ps_3_0 psRed(); } }
technique Green { pass P { VertexShader = compile vs_3_0 vsPlain(); PixelShader = compile ps_3_0 psGreen(); } }
)"));
    ASSERT_NE(effect, nullptr);
    // Only indices 0 and 1 exist. The first index past the end and the largest UINT must both give
    // null.
    EXPECT_EQ(effect->GetTechnique(2), nullptr);
    EXPECT_EQ(effect->GetTechnique(0xFFFFFFFFu), nullptr);
    EXPECT_EQ(effect->GetTechniqueByName("Blue"), nullptr);
    EXPECT_EQ(effect->GetTechnique(1), effect->GetTechniqueByName("Green"));

    ASSERT_EQ(effect->SetTechnique(effect->GetTechnique(1)), D3D_OK);
    // An unknown name gives a null handle, which SetTechnique must refuse without dropping the
    // current choice. The draw is written out by hand because drawTechnique would select a
    // technique again and hide a lost one.
    EXPECT_NE(effect->SetTechnique(effect->GetTechniqueByName("Blue")), D3D_OK); // keeps Green
    clear();
    UINT passes = 0;
    effect->Begin(&passes, 0);
    EXPECT_EQ(passes, 1u);
    effect->BeginPass(0);
    drawQuad();
    effect->EndPass();
    effect->End();
    EXPECT_EQ(backBufferPixel(32, 32), 0x00FF00FFu);

    drawTechnique(effect, "Red");
    EXPECT_EQ(backBufferPixel(32, 32), 0xFF0000FFu);
    // Reports the last successful selection: Red is declared first, so its index is 0.
    EXPECT_EQ(effect->GetCurrentTechnique(), effect->GetTechnique(0));
    effect->Release();
}

TEST_F(EffectRenderTest, UnknownParametersAndWrongUseFailWithoutHarm) {
    ID3DXEffect* effect =
        createEffect(effectWith(std::string("technique T { pass P { ") + plainPass + " } }"));
    ASSERT_NE(effect, nullptr);
    const D3DXVECTOR4 v(1, 2, 3, 4);
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    EXPECT_EQ(effect->SetFloat("notDeclared", 1.0f), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect->SetVector("notDeclared", &v), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect->SetMatrix("notDeclared", &m), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect->SetTexture("notDeclared", nullptr), D3DERR_INVALIDCALL);
    // The parameter colour exists but is a float4, so setting a texture fails on its type even
    // when the texture is null.
    EXPECT_EQ(effect->SetTexture("colour", nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect->SetFloat(nullptr, 1.0f), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect->BeginPass(0), D3DERR_INVALIDCALL); // before Begin
    EXPECT_EQ(effect->CommitChanges(), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect->End(), D3DERR_INVALIDCALL);
    effect->Begin(nullptr, 0);
    // The technique has one pass, so index 1 is the first invalid one. No pass became active, so
    // End follows without EndPass.
    EXPECT_EQ(effect->BeginPass(1), D3DERR_INVALIDCALL);
    effect->End();

    // A parameter handle works like its name; a value set through either is read back.
    D3DXHANDLE handle = effect->GetParameterByName(nullptr, "colour");
    ASSERT_NE(handle, nullptr);
    // Written through the handle and read through the name, so both must reach the same storage;
    // the fourth component, 4, shows that the whole vector arrived.
    EXPECT_EQ(effect->SetVector(handle, &v), D3D_OK);
    float back[4] = {};
    EXPECT_EQ(effect->GetFloatArray("colour", back, 4), D3D_OK);
    EXPECT_EQ(back[3], 4.0f);
    EXPECT_EQ(effect->GetParameterByName(nullptr, "notDeclared"), nullptr);
    effect->Release();
}

TEST_F(EffectRenderTest, SyntaxErrorFailsCreationWithAReadableMessage) {
    std::string errors;
    ID3DXEffect* effect =
        createEffect(effectWith("float4 psBroken(V i) : SV_Target0 { return colour +; }\n"
                                "technique T { pass P { VertexShader = compile vs_3_0 vsPlain();"
                                " PixelShader = compile ps_3_0 psBroken(); } }"),
                     &errors);
    EXPECT_EQ(effect, nullptr);
    // The broken function is the first line after the seven of quadCode, counting its empty first
    // line. Adding or removing a line there changes the 8 expected here.
    EXPECT_NE(errors.find("effect:8: error"), std::string::npos) << errors;
    EXPECT_NE(errors.find("psBroken"), std::string::npos) << errors;
    // createEffect has already released its message buffer, so this text has to be kept
    // independently of it.
    EXPECT_EQ(errors, D3DXGetLastEffectErrors());

    // Starts as a non-null dummy, so the null check below proves that a failed creation overwrites
    // the output pointer. The length 11 is that of the text without its terminator.
    ID3DXEffect* out = reinterpret_cast<ID3DXEffect*>(0x1);
    EXPECT_EQ(D3DXCreateEffect(device, "technique {", 11, nullptr, nullptr, 0, nullptr, &out, nullptr),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(D3DXCreateEffect(nullptr, "x", 1, nullptr, nullptr, 0, nullptr, &out, nullptr),
              D3DERR_INVALIDCALL);
}

// The loading screen's effect, as the application writes it.
constexpr char loadingEffect[] = R"(
float value;
struct VSOut { float4 position : POSITION; float4 uv : TEXCOORD0; };
VSOut vsLoading(float4 position : POSITION, float4 uv : TEXCOORD0) {
    VSOut o;
    o.position = position;
    o.uv = uv;
    return o;
}
float4 psLoading(float4 uv : TEXCOORD0) : COLOR0 {
    return float4(value * (1 - cos(uv.x)) * 0.5 * float3(1, 1, 1), 1);
}
technique LoadingBar {
    pass P0 {
        VertexShader = compile vs_1_1 vsLoading();
        PixelShader = compile ps_2_0 psLoading();
        CullMode = None; FillMode = Solid; ZEnable = true; ZWriteEnable = true; AlphaBlendEnable = false;
    }
}
)";

TEST_F(EffectRenderTest, LoadingBarEffectCompilesAndDrawsItsGlow) {
    std::string errors;
    // The unmodified effect is only compiled; the draws use the scaled copy. Making that copy
    // replaces exactly the 9 characters of cos(uv.x), so a change to that expression in
    // loadingEffect must be matched here, or replace throws on a position that was not found.
    ID3DXEffect* effect = createEffect(loadingEffect, &errors);
    ASSERT_NE(effect, nullptr) << errors;
    // The quad's u runs 0 … 1 across; scale it to 0 … 2π the way the ring's u runs from edge to edge.
    ID3DXEffect* scaled =
        createEffect(std::string(loadingEffect)
                         .replace(std::string(loadingEffect).find("cos(uv.x)"), 9, "cos(uv.x * 6.2831855)"),
                     &errors);
    ASSERT_NE(scaled, nullptr) << errors;
    // The technique turns depth testing on and the fixture's clear touches colour only, so depth
    // is cleared here too.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    scaled->SetFloat("value", 1.0f);
    drawTechnique(scaled, "LoadingBar");
    // The glow is value * (1 - cos(2πu)) / 2. At u = 0.5 the cosine is -1 and the result 1; at u =
    // 0.25 it is 0 and the result 0.5, or 128. The tolerance of 8 allows for where in the pixel u
    // is sampled on the steep part of the curve.
    EXPECT_EQ(red(backBufferPixel(32, 32)), 255);        // u = π: full glow
    EXPECT_NEAR(green(backBufferPixel(16, 32)), 128, 8); // u ≈ π/2
    EXPECT_LE(blue(backBufferPixel(1, 32)), 4);          // the edge stays dark
    scaled->SetFloat("value", 0.5f);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    drawTechnique(scaled, "LoadingBar");
    // Halving value halves the peak to about 128, while alpha stays 255 because the shader writes
    // a constant 1.
    EXPECT_NEAR(red(backBufferPixel(32, 32)), 128, 1);
    EXPECT_EQ(backBufferPixel(32, 32) & 0xFF, 0xFFu);
    scaled->Release();
    effect->Release();
}

} // namespace
