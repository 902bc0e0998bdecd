// Branches that grow out of the floor over the opening scene: "cd11" is how far they have grown
// (each branch starts later by its delay in texture w), the tips glow, and light runs down the grown
// part. "cc7" adds a flat brightness. Technique 1 writes the distance from the light, cut the same.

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
float cc7;
float cd11;

// The fraction of the branch grown so far.
float grown(float3 uv) {
    return saturate((cd11 - uv.z * 2.5) / 28.0);
}

Targets psMain(Surface input) {
    float g = grown(input.uv);
    float along = input.uv.y;
    clip(g - along);
    float3 n = normalize(input.normal);
    float tip = exp(-(g - along) * 45.0);
    float run = pow(saturate(sin(along * 60.0 - time * 4.0 + input.uv.z)), 8.0) * 0.6;
    float diffuse = saturate(dot(n, float3(0.37, -0.3, 0.88))) * 0.6 + 0.4;
    float3 colour = float3(0.05, 0.09, 0.1) * diffuse + float3(0.3, 0.85, 1.0) * (tip * 2.2 + run * 0.5)
                    + cc7;
    return targets(input, n, colour, tip + run * 0.3);
}

float4 psShadow(Surface input) : SV_Target0 {
    clip(grown(input.uv) - input.uv.y);
    return lightDistance(input.world);
}

technique Main {
    pass P0 {
        VertexShader = compile vs_3_0 vsSurface();
        PixelShader = compile ps_3_0 psMain();
        CullMode = None;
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
