// The glowing ribbons of the opening scene: light flows along each copy as a comet whose head runs
// from the ribbon's start to its end; the copies differ by their time and "objectid", which also
// picks their colour between ember and ice. Technique 1 writes the distance from the light.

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
float objectid;
float glow = 1.0;

// Each copy stands a little wider and higher than the one before, so that copies turned a whole
// circle apart run side by side instead of through each other.
Surface vsRibbon(SceneVertex input) {
    input.position.xy *= 1.0 + objectid * 0.022;
    input.position.z += objectid * 0.07;
    return vsSurface(input);
}

// How far behind the comet's head a point of the ribbon lies, as a fraction of its length.
float behindHead(float along) {
    float head = frac(time * 0.045 + objectid * 0.37);
    float behind = head - along;
    return behind < 0.0 ? behind + 1.0 : behind;
}

Targets psMain(Surface input) {
    float along = input.uv.y;
    float behind = behindHead(along);
    float comet = exp(-behind * 5.0);
    float spark = exp(-behind * 70.0);
    float ends = smoothstep(0.0, 0.05, along) * smoothstep(1.0, 0.93, along);
    float3 ember = float3(1.0, 0.36, 0.08);
    float3 ice = float3(0.18, 0.55, 1.0);
    float3 hue = lerp(ember, ice, frac(objectid * 0.2857 + 0.1));
    float3 n = normalize(input.normal);
    float3 toEye = normalize(cameraPosition.xyz - input.world);
    float rim = pow(1.0 - abs(dot(n, toEye)), 2.0);
    float light = (0.06 + 1.5 * comet + 3.0 * spark) * ends * glow;
    float3 colour = hue * light + (hue * 0.5 + 0.5) * spark * 1.5 * ends + hue * rim * 0.14;
    return targets(input, n, colour, (comet * 0.8 + spark) * ends);
}

float4 psShadow(Surface input) : SV_Target0 {
    return lightDistance(input.world);
}

technique Main {
    pass P0 {
        VertexShader = compile vs_3_0 vsRibbon();
        PixelShader = compile ps_3_0 psMain();
        CullMode = CW;
        ZEnable = true;
        ZWriteEnable = true;
        AlphaBlendEnable = false;
    }
}

technique Shadow {
    pass P0 {
        VertexShader = compile vs_3_0 vsRibbon();
        PixelShader = compile ps_3_0 psShadow();
        CullMode = None;
        ZEnable = true;
        ZWriteEnable = true;
        AlphaBlendEnable = false;
    }
}
