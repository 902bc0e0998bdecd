// The glass tubes. The cut plane hides everything above it ("cutplane": normal and distance), so the
// tubes appear as the ring lifts, with a hot band at the cut; helical slots turn with "cc7" and open
// up as "cd7" grows. The glass glows from inside and the glow marks the colour's alpha.

float4x4 Projection;
float4x4 View;
float4x4 World;
float time;
float4 cameraPosition;
float clipDistance = 1.0;
float4 controlVector;
float4 explcolor = float4(0.25, 0.85, 1.0, 0.0);
float4 cutplane = float4(0.0, 0.0, 1.0, 1000.0);
float cc7 = 0.0;
float cd7 = 0.0;

static const float3 cutColour = float3(1.0, 0.55, 0.18);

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
    float belowCut = cutplane.w - dot(input.world, cutplane.xyz);
    clip(belowCut);
    float helix = frac(input.uv.x * 6.0 + input.uv.y * 4.0 + cc7);
    clip(helix - cd7 * 1.5);
    float3 toEye = normalize(cameraPosition.xyz - input.world);
    float3 n = normalize(input.normal);
    n = dot(n, toEye) < 0.0 ? -n : n;
    float facing = saturate(dot(n, toEye));
    float rim = pow(1.0 - facing, 3.0);
    float stripe = smoothstep(0.0, 0.08, helix - cd7 * 1.5) * (1.0 - smoothstep(0.85, 1.0, helix));
    float flow = 0.55 + 0.45 * sin(input.world.z * 0.35 - time * 5.0);
    float band = exp(-belowCut * 0.6);
    float3 colour = explcolor.rgb * (0.18 + 0.5 * flow * stripe + 1.4 * rim) + cutColour * band * 3.0;
    colour += controlVector.rgb;
    Targets output;
    output.colour = float4(colour, saturate(0.25 * flow + band + rim * 0.5));
    output.normal = float4(normalize(mul(n, (float3x3)View)) * 0.5 + 0.5, 1.0);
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
