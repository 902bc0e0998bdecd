// The chrome ball. It mirrors the environment cube ("CubeTexture", left by the scene before) about
// its own centre ("cubeProjPos"), over a mirrored image of the corridor itself: the row of ceiling
// lights above and the dark floor below; a cool rim and a little glow.

float4x4 Projection;
float4x4 View;
float4x4 World;
float time;
float4 cameraPosition;
float clipDistance = 1.0;
float4 controlVector;
float4 explcolor = float4(0.85, 0.9, 1.0, 0.0);
float4 cubeProjPos = float4(0.0, 0.0, 0.0, 0.0);
TextureCube CubeTexture;
SamplerState sCube { Filter = MIN_MAG_MIP_LINEAR; AddressU = Clamp; AddressV = Clamp; AddressW = Clamp; };

struct VSIn {
    float3 position : POSITION0;
    float3 normal : NORMAL0;
};

struct VSOut {
    float4 position : SV_Position;
    float3 world : TEXCOORD0;
    float3 normal : TEXCOORD1;
    float depth : TEXCOORD2;
};

VSOut vsMain(VSIn input) {
    VSOut output;
    float4 world = mul(float4(input.position, 1.0), World);
    float4 view = mul(world, View);
    output.position = mul(view, Projection);
    output.world = world.xyz;
    output.normal = mul(input.normal, (float3x3)World);
    output.depth = -view.z;
    return output;
}

// The corridor as the ball sees it: bright bars of light across the ceiling, rows of cyan panels on
// the walls, a dark floor and a black band at the horizon.
float3 corridorSeen(float3 direction, float3 from) {
    float up = direction.z;
    float along = from.x + direction.x / max(abs(up), 0.08) * 40.0;
    float bars = pow(saturate(cos(along * 0.157)), 24.0);
    float3 ceiling = float3(0.6, 0.8, 1.0) * (0.05 + 2.5 * bars) * smoothstep(0.1, 0.45, up);
    float3 floorSeen = float3(0.03, 0.035, 0.045) * smoothstep(-0.1, -0.5, up);
    float wallAlong = from.x + direction.x / max(abs(direction.y), 0.08) * 50.0;
    float panels = step(0.3, frac(wallAlong / 40.0)) * step(abs(up), 0.3) * step(0.08, abs(up));
    float3 walls = float3(0.2, 0.65, 1.0) * panels * 0.9;
    return ceiling + floorSeen + walls;
}

struct Targets {
    float4 colour : SV_Target0;
    float4 normal : SV_Target1;
    float4 depth : SV_Target2;
};

Targets psMain(VSOut input) {
    float3 n = normalize(input.world - cubeProjPos.xyz + normalize(input.normal) * 0.001);
    float3 toEye = normalize(cameraPosition.xyz - input.world);
    float3 mirrored = reflect(-toEye, n);
    float fresnel = pow(1.0 - saturate(dot(n, toEye)), 4.0);
    float3 environment = CubeTexture.Sample(sCube, mirrored).rgb;
    float3 colour = explcolor.rgb * (0.5 * environment + corridorSeen(mirrored, input.world));
    colour += float3(0.3, 0.55, 0.9) * fresnel * 0.6 + controlVector.rgb;
    Targets output;
    output.colour = float4(colour, 0.35 + 0.4 * fresnel);
    output.normal = float4(normalize(mul(n, (float3x3)View)) * 0.5 + 0.5, 1.0);
    output.depth = float4(input.depth, 0.0, 0.0, 1.0);
    return output;
}

technique Main {
    pass P0 {
        VertexShader = compile vs_3_0 vsMain();
        PixelShader = compile ps_3_0 psMain();
        CullMode = CCW;
        ZEnable = true;
        ZWriteEnable = true;
        AlphaBlendEnable = false;
    }
}
