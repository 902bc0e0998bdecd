// Chrome of the opening scene's shard cube and spheres: the environment cube captured around the
// ribbons, a key light from above, a band of light that "cc10" moves down through the cube, and the
// shards' beat glow "cc4" (shards carry texture w = 1, their random value in u and their distance
// from the centre in v). Technique 1 writes the distance from the light.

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
TextureCube CubeTexture;
float4 cubePos;
float cc4;
float cc10 = -2.5;
SamplerState sCube { Filter = MIN_MAG_MIP_LINEAR; AddressU = Clamp; AddressV = Clamp; AddressW = Clamp; };

static const float3 keyLight = float3(0.37, -0.3, 0.88);

Targets psMain(Surface input) {
    float3 n = normalize(input.normal);
    float3 incoming = normalize(input.world - cameraPosition.xyz);
    float3 reflected = reflect(incoming, n);
    // The captured ribbons over a dim studio: dark below, a soft light band at the horizon, a lid above.
    float up = reflected.z;
    float3 studio = lerp(float3(0.01, 0.012, 0.018), float3(0.09, 0.11, 0.15), saturate(up * 0.6 + 0.5))
                    + float3(0.16, 0.2, 0.26) * exp(-abs(up - 0.12) * 9.0);
    float3 environment = CubeTexture.Sample(sCube, reflected).rgb * 1.4 + studio;
    float facing = saturate(dot(-incoming, n));
    float fresnel = 0.3 + 0.7 * pow(1.0 - facing, 3.0);
    float diffuse = saturate(dot(n, keyLight));
    float specular = pow(saturate(dot(reflected, keyLight)), 48.0);
    float3 colour = float3(0.045, 0.05, 0.065) * (0.35 + diffuse) + environment * (0.5 + 1.5 * fresnel)
                    + specular * float3(0.9, 0.92, 1.0) + float3(0.02, 0.03, 0.05) * (n.z * 0.5 + 0.5);

    float shard = step(0.5, input.uv.z);
    float chosen = step(0.45, input.uv.x);
    float pulse = cc4 * shard * (0.25 + 0.75 * chosen) * (1.15 - input.uv.y * 0.7);
    float bandHeight = (cc10 + 1.25) * 2.0;
    float band = exp(-abs(input.world.z - bandHeight) * 3.5) * (0.4 + 0.6 * shard * step(0.3, input.uv.x));
    float3 emission = float3(1.0, 0.5, 0.2) * pulse * 1.3 + float3(0.3, 0.75, 1.0) * band * 1.1;
    colour += emission;
    return targets(input, n, colour, dot(emission, float3(0.3, 0.5, 0.2)) * 0.8);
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
