// The rotor of the corner hall: polished rings (style 0, brightness cc1, swelling by growmax) and the
// glowing shards inside (style 1, glow cc7). Technique 0 writes colour (alpha: glow mask), view-space
// normal and view depth; technique 1 writes the colour alone, for the environment cube.

float4x4 World;
float4x4 View;
float4x4 Projection;
float time;
float4 cameraPosition;
float clipDistance;
float4 controlVector;

float style = 0.0;
float4 basecolor = float4(0.8, 0.8, 0.8, 1.0);
float cc1 = 0.68;
float cc7 = 0.0;
float growmax = 0.0;

static const float3 rotorCentre = float3(0.139133, 3.66031, 11.733);
static const float3 shardGlow = float3(1.0, 0.42, 0.12);
static const float3 shardCore = float3(1.0, 0.9, 0.7);

struct VertexInput {
    float3 position : POSITION0;
    float3 normal : NORMAL0;
};

struct Surface {
    float4 position : SV_Position;
    float3 world : TEXCOORD0;
    float3 normal : TEXCOORD1;
    float3 viewPosition : TEXCOORD2;
    float3 viewNormal : TEXCOORD3;
};

struct Targets {
    float4 colour : SV_Target0;
    float4 normal : SV_Target1;
    float4 depth : SV_Target2;
};

Surface vsMain(VertexInput input) {
    Surface output;
    float3 swollen = input.position + input.normal * growmax * 0.1;
    float4 world = mul(float4(swollen, 1.0), World);
    float4 view = mul(world, View);
    output.position = mul(view, Projection);
    output.world = world.xyz;
    output.normal = normalize(mul(float4(input.normal, 0.0), World).xyz);
    output.viewPosition = view.xyz;
    output.viewNormal = mul(float4(output.normal, 0.0), View).xyz;
    return output;
}

// The rings mirror a dark hall with a warm core; the shards burn brighter as cc7 rises.
float4 shade(Surface input) {
    float3 normal = normalize(input.normal);
    float3 eye = normalize(cameraPosition.xyz - input.world);
    if (style < 0.5) {
        float3 reflected = reflect(-eye, normal);
        float3 toCore = normalize(rotorCentre - input.world);
        float core = pow(saturate(dot(normal, toCore)), 2.0);
        float sky = pow(saturate(reflected.y * 0.5 + 0.5), 6.0);
        float sheen = pow(saturate(dot(reflected, normalize(float3(0.3, 0.8, 0.5)))), 24.0);
        float3 colour = basecolor.rgb * cc1 * (0.08 + 0.25 * sky) + shardGlow * core * (0.3 + 0.4 * cc7) +
                        sheen * 0.9;
        return float4(colour, saturate(sheen * 0.6));
    }
    float intensity = 0.25 + 0.5 * cc7;
    float facing = saturate(dot(normal, eye));
    // Facets turned towards a light above keep the cluster readable as solid shards.
    float facet = 0.55 + 0.45 * saturate(dot(normal, normalize(float3(0.4, 1.0, 0.3))));
    float3 colour = lerp(shardGlow, shardCore, saturate(facing * 0.6 + cc7 * 0.08)) * intensity * facet;
    return float4(colour, saturate(0.15 + cc7 * 0.3));
}

Targets psMain(Surface input) {
    Targets output;
    output.colour = shade(input);
    output.normal = float4(normalize(input.viewNormal) * 0.5 + 0.5, 1.0);
    output.depth = float4(-input.viewPosition.z, 0.0, 0.0, 1.0);
    return output;
}

float4 psSingle(Surface input) : SV_Target0 {
    return float4(shade(input).rgb, 1.0);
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

technique Single {
    pass P0 {
        VertexShader = compile vs_3_0 vsMain();
        PixelShader = compile ps_3_0 psSingle();
        CullMode = None;
        ZEnable = true;
        ZWriteEnable = true;
        AlphaBlendEnable = false;
    }
}
