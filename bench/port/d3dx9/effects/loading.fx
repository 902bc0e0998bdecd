// The loading ring: u runs 0 at the ring's outer edge to 2*pi at its inner edge.
float value;

struct VSOut {
    float4 position : POSITION;
    float4 uv : TEXCOORD0;
};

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
        CullMode = None;
        FillMode = Solid;
        ZEnable = true;
        ZWriteEnable = true;
        AlphaBlendEnable = false;
    }
}
