// The opening scene's floor and disc: a dark surface with the shadow of the light camera ("lightMatrix"
// places a point in the shadow map, which holds distances from "lightPosition"), a fading grid, and
// rings of light whose radius "cc1" sets (none below −3). The disc draws after the floor and shares
// its shadow values through this effect. Technique 1 writes the distance from the light.

float4x4 Projection;
float4x4 View;
float4x4 World;
float time;
float4 cameraPosition;
float clipDistance = 1.0;
float4 controlVector;

struct SceneVertex {
    float3 position : POSITION0;
    float3 normal : NORMAL0;
    float3 uv : TEXCOORD0;
};

struct Surface {
    float4 position : SV_Position;
    float3 uv : TEXCOORD0;
    float3 world : TEXCOORD1;
    float3 normal : TEXCOORD2;
    float viewDepth : TEXCOORD3;
};

// Colour with its glow in alpha, the view-space normal packed into 0 … 1, and the view depth.
struct Targets {
    float4 colour : SV_Target0;
    float4 normal : SV_Target1;
    float4 depth : SV_Target2;
};

Surface vsSurface(SceneVertex input) {
    Surface output;
    float4 world = mul(float4(input.position, 1.0), World);
    float4 view = mul(world, View);
    output.position = mul(view, Projection);
    output.uv = input.uv;
    output.world = world.xyz;
    output.normal = mul(input.normal, (float3x3)World);
    output.viewDepth = -view.z;
    return output;
}

Targets targets(Surface input, float3 n, float3 colour, float glow) {
    Targets output;
    output.colour = float4(colour + controlVector.rgb, saturate(glow));
    output.normal = float4(normalize(mul(n, (float3x3)View)) * 0.5 + 0.5, 1.0);
    output.depth = float4(input.viewDepth, 0.0, 0.0, 1.0);
    return output;
}

// Shadow maps hold the distance from the light, which the shadow pass passes as the camera position.
float4 lightDistance(float3 world) {
    return float4(distance(world, cameraPosition.xyz), 0.0, 0.0, 1.0);
}
Texture2D ShadowTexture;
float4x4 lightMatrix;
float4 lightPosition;
float cc1 = -10.0;
float gridAmount = 1.0;
float4 explcolor = float4(0.04, 0.05, 0.06, 1.0);
SamplerState sShadow { Filter = MIN_MAG_MIP_POINT; AddressU = Clamp; AddressV = Clamp; };

// 1 where the light reaches the point, 0 in full shadow; an empty map texel (0) casts nothing.
float lightReaching(float3 world) {
    float4 clip = mul(float4(world, 1.0), lightMatrix);
    if (clip.w <= 0.0)
        return 1.0;
    float2 uv = clip.xy / clip.w * float2(0.5, -0.5) + 0.5;
    if (any(uv < 0.0) || any(uv > 1.0))
        return 1.0;
    float reach = distance(world, lightPosition.xyz) - 0.25;
    float lit = 0.0;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            float stored = ShadowTexture.SampleLevel(sShadow, uv + (float2(x, y) - 0.5) * (1.5 / 1024.0), 0).r;
            lit += (stored <= 0.0 || stored >= reach) ? 1.0 : 0.0;
        }
    return lit * 0.25;
}

float gridLines(float2 position) {
    float2 cell = position / 2.0;
    float2 width = fwidth(cell) * 1.2;
    float2 lines = 1.0 - saturate(abs(frac(cell + 0.5) - 0.5) / max(width, 0.0001));
    return max(lines.x, lines.y);
}

Targets psMain(Surface input) {
    float3 n = normalize(input.normal);
    float r = length(input.world.xy);
    float lit = lightReaching(input.world);
    float ringRadius = (cc1 + 3.0) * 1.45;
    float ringOn = saturate((cc1 + 3.0) * 4.0);
    float ring = (exp(-abs(r - ringRadius) * 3.0) + 0.45 * exp(-abs(r - ringRadius * 0.62) * 5.0)) * ringOn;
    float grid = gridLines(input.world.xy) * gridAmount * exp(-r / 28.0);
    float circles = (1.0 - gridAmount) * smoothstep(0.9, 1.0, frac(r * 0.75)) * 0.5;
    float3 colour = explcolor.rgb * (0.3 + 0.7 * lit) * (1.0 + 2.5 * exp(-r / 9.0));
    colour += float3(0.1, 0.35, 0.45) * (grid * 0.5 + circles) * (0.4 + 0.6 * lit);
    colour += float3(1.0, 0.45, 0.15) * 0.12 * exp(-r / 5.0) * lit;
    colour += float3(0.45, 0.85, 1.0) * ring * 1.4;
    return targets(input, n, colour, ring * 0.8);
}

float4 psShadow(Surface input) : SV_Target0 {
    return lightDistance(input.world);
}

technique Main {
    pass P0 {
        VertexShader = compile vs_3_0 vsSurface();
        PixelShader = compile ps_3_0 psMain();
        CullMode = CW;
        ZEnable = true;
        ZWriteEnable = true;
        AlphaBlendEnable = false;
    }
}

technique Shadow {
    pass P0 {
        VertexShader = compile vs_3_0 vsSurface();
        PixelShader = compile ps_3_0 psShadow();
        CullMode = None;
        ZEnable = true;
        ZWriteEnable = true;
        AlphaBlendEnable = false;
    }
}
