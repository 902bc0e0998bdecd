// Five-level bloom: bright pass, separable nine-tap blur, additive sum.
float4 renderSurfaceSize;
float bloomlimit = 0.9;
float HBloomWeights[9];
float HBloomOffsets[9];
float VBloomWeights[9];
float VBloomOffsets[9];
Texture2D texScene;
SamplerState sScene { Filter = MIN_MAG_MIP_LINEAR; AddressU = Clamp; AddressV = Clamp; };

struct Quad {
    float4 pos : SV_Position;
    float2 uv : TEXCOORD0;
};

Quad vsQuad(float4 pos : POSITION, float4 uv : TEXCOORD0) {
    Quad o;
    o.pos = pos;
    o.uv = uv.xy;
    return o;
}

float4 psBright(Quad i) : SV_Target0 {
    float3 c = texScene.Sample(sScene, i.uv).rgb;
    float luminance = dot(c, float3(0.299, 0.587, 0.114));
    return float4(c * saturate((luminance - bloomlimit) * 4), 1);
}

float4 psBlurHor(Quad i) : SV_Target0 {
    float3 sum = 0;
    for (int k = 0; k < 9; ++k)
        sum += texScene.Sample(sScene, i.uv + float2(HBloomOffsets[k], 0)).rgb * HBloomWeights[k];
    return float4(sum, 1);
}

float4 psBlurVer(Quad i) : SV_Target0 {
    float3 sum = 0;
    for (int k = 0; k < 9; ++k)
        sum += texScene.Sample(sScene, i.uv + float2(0, VBloomOffsets[k])).rgb * VBloomWeights[k];
    return float4(sum, 1);
}

float4 psCopy(Quad i) : SV_Target0 { return texScene.Sample(sScene, i.uv); }

technique BrightPass {
    pass P0 { VertexShader = compile vs_3_0 vsQuad(); PixelShader = compile ps_3_0 psBright(); ZEnable = false; }
}
technique BlurHor {
    pass P0 { VertexShader = compile vs_3_0 vsQuad(); PixelShader = compile ps_3_0 psBlurHor(); ZEnable = false; }
}
technique BlurVer {
    pass P0 { VertexShader = compile vs_3_0 vsQuad(); PixelShader = compile ps_3_0 psBlurVer(); ZEnable = false; }
}
technique BlurAdd {
    pass P0 {
        VertexShader = compile vs_3_0 vsQuad();
        PixelShader = compile ps_3_0 psCopy();
        ZEnable = false;
        AlphaBlendEnable = true;
        SrcBlend = One;
        DestBlend = One;
    }
}
