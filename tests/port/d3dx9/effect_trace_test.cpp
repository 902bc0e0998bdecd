/*
 * Drives one effect through value setters, a texture and a whole pass while an EffectTrace is
 * alive, then checks the copied events one by one. Calls made before and after the trace, and
 * calls the effect refuses, are mixed in so that the event count shows they were left out. Events
 * carry plain pointers that are compared with the live effect, texture and target, which are
 * therefore released last.
 */
#include "effect_render_fixture.h"

#include <d3dx9_trace.h>

using d3dx9port::EffectEvent;
using d3dx9port::EffectTrace;

namespace {

// The two techniques differ in name alone, so only the selection can explain the technique an
// event records.
constexpr char traceEffect[] = R"(
float4 colour = float4(1, 1, 1, 1);
float gain = 1;
Texture2D picture;
SamplerState linearSampler { Filter = MIN_MAG_MIP_LINEAR; };
struct V { float4 pos : SV_Position; float4 uv : TEXCOORD0; };
V vsPlain(float4 pos : POSITION, float4 uv : TEXCOORD0) { V o; o.pos = pos; o.uv = uv; return o; }
float4 psColour(V i) : SV_Target0 { return colour * gain * picture.Sample(linearSampler, i.uv.xy); }
technique First { pass P { VertexShader = compile vs_3_0 vsPlain(); PixelShader = compile ps_3_0 psColour(); } }
technique Second { pass P { VertexShader = compile vs_3_0 vsPlain(); PixelShader = compile ps_3_0 psColour(); } }
)";

} // namespace

// What is stored is recorded in call order with the selected technique; refused calls and calls
// outside the trace's life are not; a second trace at once records nothing.
TEST_F(EffectRenderTest, TraceRecordsStoredValuesTexturesAndPassesWithTheirTarget) {
    ID3DXEffect* effect = createEffect(traceEffect);
    ASSERT_NE(effect, nullptr);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    IDirect3DSurface9* target = nullptr;
    // GetRenderTarget adds a reference, which the Release at the end gives back.
    device->GetRenderTarget(0, &target);
    effect->SetFloat("gain", 5.0f); // before the trace
    std::vector<EffectEvent> events;
    {
        EffectTrace trace;
        EffectTrace second;
        // The selection makes no event itself; it shows only in the technique field of the events
        // after it.
        effect->SetTechnique(effect->GetTechniqueByName("Second"));
        const D3DXVECTOR4 colour(0.25f, 0.5f, 0.75f, 1.0f);
        effect->SetVector("colour", &colour);
        EXPECT_EQ(effect->SetFloat("absent", 1.0f), D3DERR_INVALIDCALL);
        // The parameter picture exists but is a texture, so unlike absent it is refused for its
        // kind.
        EXPECT_EQ(effect->SetFloat("picture", 1.0f), D3DERR_INVALIDCALL);
        effect->SetFloat("colour", 2.0f); // stores what fits: the first component
        effect->SetTexture("picture", texture);
        UINT passes = 0;
        effect->Begin(&passes, 0);
        effect->BeginPass(0);
        effect->CommitChanges();
        effect->EndPass();
        effect->End();
        EXPECT_TRUE(second.events().empty());
        // Copied out because the trace ends with this block.
        events = trace.events();
    }
    effect->SetFloat("gain", 6.0f); // after the trace
    // Five calls leave an event: SetVector, SetFloat on colour, SetTexture, BeginPass and
    // CommitChanges. Begin, EndPass and End leave none.
    ASSERT_EQ(events.size(), 5u);
    for (const EffectEvent& event : events) {
        EXPECT_EQ(event.effect, effect);
        EXPECT_EQ(event.technique, "Second");
    }
    EXPECT_EQ(events[0].kind, EffectEvent::valueSet);
    EXPECT_EQ(events[0].parameter, "colour");
    EXPECT_EQ(events[0].values, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(events[1].kind, EffectEvent::valueSet);
    EXPECT_EQ(events[1].values, (std::vector<float>{2.0f, 0.5f, 0.75f, 1.0f})) << "the parameter as stored";
    EXPECT_EQ(events[2].kind, EffectEvent::textureSet);
    EXPECT_EQ(events[2].parameter, "picture");
    EXPECT_EQ(events[2].texture, texture);
    EXPECT_EQ(events[3].kind, EffectEvent::passBegun);
    EXPECT_EQ(events[3].pass, 0u);
    EXPECT_EQ(events[3].target, target);
    EXPECT_EQ(events[4].kind, EffectEvent::changesCommitted);
    EXPECT_EQ(events[4].target, target);
    target->Release();
    texture->Release();
    effect->Release();
}
