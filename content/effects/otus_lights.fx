// The light bars of the bird scene. "beatvalue" is 0.03 at rest and falls when a drum hits, so a bar
// flashes as it falls and fades as it climbs back; "explcolor" is the bars' colour and "glowPos" the
// chrome ball, whose warmth the bars pick up as it passes. Colour alpha marks the glow.

float4x4 Projection;
float4x4 View;
float4x4 World;
float time;
float4 cameraPosition;
float clipDistance = 1.0;
float4 controlVector;
float4 explcolor = float4(0.439, 0.529, 0.804, 0.0);
float4 glowPos;
float beatvalue = 0.03;

struct VSIn {
    float3 pos : POSITION0;
    float3 normal : NORMAL0;
};

struct VSOut {
    float4 pos : SV_Position;
    float3 world : TEXCOORD0;
    float3 normal : TEXCOORD1;
    float depth : TEXCOORD2;
};

VSOut vsLight(VSIn i) {
    VSOut o;
    float4 world = mul(float4(i.pos, 1.0), World);
    float4 view = mul(world, View);
    o.pos = mul(view, Projection);
    o.world = world.xyz;
    o.normal = mul(i.normal, (float3x3)World);
    o.depth = -view.z;
    return o;
}

struct MRT {
    float4 colour : SV_Target0;
    float4 normal : SV_Target1;
    float4 depth : SV_Target2;
};

MRT psLight(VSOut i) {
    float3 n = normalize(i.normal);
    float3 toEye = normalize(cameraPosition.xyz - i.world);
    float pulse = saturate(1.0 - beatvalue * 33.333);
    float facing = 0.55 + 0.45 * abs(dot(n, toEye));
    float ball = exp(-dot(i.world - glowPos.xyz, i.world - glowPos.xyz) * 0.004);
    // Each bar burns brightest at its foot and fades towards its top.
    float fade = exp(-max(i.world.y, 0.0) * 0.18);
    float3 colour = explcolor.rgb * (0.7 + 1.8 * pulse * pulse) * (0.35 + 0.65 * fade) * facing;
    colour += float3(1.0, 0.55, 0.25) * ball * (0.2 + pulse);
    MRT o;
    o.colour = float4(colour + controlVector.rgb, saturate(0.15 + pulse * 1.2));
    o.normal = float4(normalize(mul(n, (float3x3)View)) * 0.5 + 0.5, 1.0);
    o.depth = float4(i.depth, 0.0, 0.0, 1.0);
    return o;
}

technique Main {
    pass P0 {
        VertexShader = compile vs_3_0 vsLight();
        PixelShader = compile ps_3_0 psLight();
        CullMode = None;
        ZEnable = true;
        ZWriteEnable = true;
        AlphaBlendEnable = false;
    }
}
