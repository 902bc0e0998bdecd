// A scene material: technique 0 writes colour, normal and depth; technique 1 writes depth alone
// (shadow maps, cube faces).
float4x4 Projection;
float4x4 View;
float4x4 World;
float time;
float4 cameraPosition;
float clipDistance = 1;
float4 controlVector;
float4 lightPosition;
float4x4 lightMatrix;
Texture2D TestTexture;
Texture2D ShadowTexture;
TextureCube CubeTexture;
SamplerState sLinear { Filter = MIN_MAG_MIP_LINEAR; AddressU = Wrap; AddressV = Wrap; };
SamplerState sShadow { Filter = MIN_MAG_MIP_POINT; AddressU = Clamp; AddressV = Clamp; };

struct VSIn {
    float3 pos : POSITION0;
    float3 normal : NORMAL0;
    float3 uv : TEXCOORD0;
    float3 tangent : TANGENT0;
    float3 binormal : BINORMAL0;
};

struct VSOut {
    float4 pos : SV_Position;
    float3 normal : TEXCOORD1;
    float2 uv : TEXCOORD0;
    float4 world : TEXCOORD2;
    float depth : TEXCOORD3;
    float4 light : TEXCOORD4;
};

VSOut vsScene(VSIn i) {
    VSOut o;
    float4 world = mul(float4(i.pos, 1), World);
    float4 view = mul(world, View);
    o.pos = mul(view, Projection);
    o.normal = normalize(mul(i.normal, (float3x3)World));
    o.uv = i.uv.xy;
    o.world = world;
    o.depth = -view.z / max(clipDistance, 0.001);
    o.light = mul(world, lightMatrix);
    return o;
}

struct MRT {
    float4 colour : SV_Target0;
    float4 normal : SV_Target1;
    float4 depth : SV_Target2;
};

MRT psScene(VSOut i) {
    float3 n = normalize(i.normal);
    float3 toLight = normalize(lightPosition.xyz - i.world.xyz);
    float2 shadowUv = i.light.xy / i.light.w * float2(0.5, -0.5) + 0.5;
    float lit = ShadowTexture.Sample(sShadow, shadowUv).r + 0.01 >= i.light.z / i.light.w ? 1 : 0.3;
    float3 reflected = reflect(normalize(i.world.xyz - cameraPosition.xyz), n);
    float3 base = TestTexture.Sample(sLinear, i.uv + time * 0.01).rgb;
    MRT o;
    o.colour = float4(base * (0.2 + lit * saturate(dot(n, toLight))) + CubeTexture.Sample(sLinear, reflected).rgb * 0.2
                      + controlVector.rgb, 1);
    o.normal = float4(n * 0.5 + 0.5, 1);
    o.depth = float4(i.depth, 0, 0, 1);
    return o;
}

float4 psDepth(VSOut i) : SV_Target0 { return float4(i.depth, 0, 0, 1); }

technique Main {
    pass P0 { VertexShader = compile vs_3_0 vsScene(); PixelShader = compile ps_3_0 psScene();
              ZEnable = true; ZWriteEnable = true; CullMode = CCW; }
}
technique Single {
    pass P0 { VertexShader = compile vs_3_0 vsScene(); PixelShader = compile ps_3_0 psDepth();
              ZEnable = true; ZWriteEnable = true; CullMode = None; }
}
