#pragma once
// The loading ring's effect, built into the program: the ring glows along its centre line, where the
// first texture coordinate runs from 0 at the outer edge to 2π at the inner one.

inline constexpr char loadingEffectSource[] = R"(
float value;

struct RingVertex {
    float4 position : POSITION0;
    float4 texcoord : TEXCOORD0;
};

struct RingPixel {
    float4 position : SV_Position;
    float4 texcoord : TEXCOORD0;
};

RingPixel vsMain(RingVertex input) {
    RingPixel output;
    output.position = input.position;
    output.texcoord = input.texcoord;
    return output;
}

float4 psMain(RingPixel input) : SV_Target0 {
    float glow = value * (1.0 - cos(input.texcoord.x)) * 0.5;
    return float4(glow, glow, glow, 1.0);
}

technique LoadingBar {
    pass P0 {
        VertexShader = compile vs_1_1 vsMain();
        PixelShader = compile ps_2_0 psMain();
        CullMode = None;
        FillMode = Solid;
        ZEnable = true;
        ZWriteEnable = true;
        AlphaBlendEnable = false;
    }
}
)";
