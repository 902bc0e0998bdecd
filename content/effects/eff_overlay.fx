// The beat bars laid over the bird scene: Util's quad placed by "matWorld" (no projection: the quad
// is already in clip space) and added onto the colour target in "briCol", brightest along each
// bar's centre line. "f" is how far the bar's soft edge reaches, "time" shimmers it. Only colour
// target 0 is written: the normals and depth bound beside it stay as the scene left them.

float4x4 matWorld;
float4 briCol;
float time;
float f = 0.035;

struct QuadVertex {
    float4 position : POSITION0;
    float4 texcoord : TEXCOORD0;
};

struct Bar {
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

Bar vsBar(QuadVertex input) {
    Bar output;
    output.position = mul(input.position, matWorld);
    output.uv = input.texcoord.xy;
    return output;
}

float4 psBar(Bar input) : SV_Target0 {
    float across = abs(input.uv.x - 0.5) * 2.0;
    float core = exp(-across * across / max(f * 60.0, 0.001));
    float along = 0.75 + 0.25 * sin(input.uv.y * 40.0 - time * 9.0);
    float fade = saturate(1.0 - abs(input.uv.y - 0.5) * 1.6);
    float strength = core * along * fade;
    return float4(briCol.rgb * strength, briCol.a * strength);
}

technique Test1 {
    pass P0 {
        VertexShader = compile vs_3_0 vsBar();
        PixelShader = compile ps_3_0 psBar();
        CullMode = None;
        ZEnable = false;
        ZWriteEnable = false;
        AlphaBlendEnable = true;
        SrcBlend = One;
        DestBlend = One;
    }
}
