// The corridor's light panels. "beat" drives their brightness (the pulse of the music, a flare before
// the break, dark during it) and "glowPos", the ball's position, warms the panels it passes. Each
// panel has a bright rim and fine horizontal lines; the glow fills the colour's alpha.

float4x4 Projection;
float4x4 View;
float4x4 World;
float time;
float4 cameraPosition;
float clipDistance = 1.0;
float4 controlVector;
float4 explcolor = float4(0.35, 0.75, 1.0, 0.0);
float4 glowPos = float4(0.0, 0.0, -1000.0, 0.0);
float beat = 1.0;

static const float3 ballColour = float3(1.0, 0.62, 0.3);

struct VSIn {
    float3 position : POSITION0;
    float3 normal : NORMAL0;
    float3 uv : TEXCOORD0;
};

struct VSOut {
    float4 position : SV_Position;
    float3 world : TEXCOORD0;
    float3 normal : TEXCOORD1;
    float2 uv : TEXCOORD2;
    float depth : TEXCOORD3;
};

VSOut vsMain(VSIn input) {
    VSOut output;
    float4 world = mul(float4(input.position, 1.0), World);
    float4 view = mul(world, View);
    output.position = mul(view, Projection);
    output.world = world.xyz;
    output.normal = mul(input.normal, (float3x3)World);
    output.uv = input.uv.xy;
    output.depth = -view.z;
    return output;
}

struct Targets {
    float4 colour : SV_Target0;
    float4 normal : SV_Target1;
    float4 depth : SV_Target2;
};

Targets psMain(VSOut input) {
    float2 fromCentre = abs(input.uv - 0.5) * 2.0;
    float rim = smoothstep(0.86, 0.96, max(fromCentre.x, fromCentre.y));
    float lines = 0.85 + 0.15 * sin(input.world.z * 0.9 + input.world.x * 0.3 - time * 3.0);
    float ball = exp(-distance(input.world, glowPos.xyz) / 13.0);
    float strength = beat * (0.5 * lines + 1.1 * rim);
    float3 colour = explcolor.rgb * strength + ballColour * ball * 2.6 + controlVector.rgb;
    Targets output;
    output.colour = float4(colour, saturate(0.35 * beat + ball));
    output.normal = float4(normalize(mul(normalize(input.normal), (float3x3)View)) * 0.5 + 0.5, 1.0);
    output.depth = float4(input.depth, 0.0, 0.0, 1.0);
    return output;
}

technique Main {
    pass P0 {
        VertexShader = compile vs_3_0 vsMain();
        PixelShader = compile ps_3_0 psMain();
        CullMode = None;
        ZEnable = true;
        ZWriteEnable = true;
        AlphaBlendEnable = false;
    }
}
