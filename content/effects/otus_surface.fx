// The surfaces of the bird scene's courtyard, one look per material ("look"): 0 the ground, 1 chrome
// that mirrors the environment cube, 2 the banded column, 3 the rings revealed from the ground up,
// 4 glowing embers, 5 the night sky. Technique 0 writes colour (alpha marks what glows), the
// view-space normal packed into 0 … 1, and the view distance (0 for the sky: nothing there).
// Cube faces are drawn with a clip distance of 0; the chrome then leaves itself out of its own cube.

float4x4 Projection;
float4x4 View;
float4x4 World;
float time;
float4 cameraPosition;
float clipDistance = 1.0;
float4 controlVector;

float look = 0.0;
float4 baseColour = float4(0.5, 0.5, 0.5, 1.0);
float cd7 = 0.0;  // band phase
float cd9 = 1.0;  // band count
float cd10 = 0.0; // reveal offset
float cd11 = 0.0; // reveal height
float4 cubeProjPos;
TextureCube CubeTexture;
SamplerState sCube { Filter = MIN_MAG_MIP_LINEAR; AddressU = Clamp; AddressV = Clamp; AddressW = Clamp; };

static const float3 keyDirection = float3(0.42, 0.78, 0.46);
static const float3 keyColour = float3(1.0, 0.82, 0.66);
static const float3 rimDirection = float3(-0.55, 0.35, -0.75);
static const float3 rimColour = float3(0.32, 0.45, 0.9);

struct VSIn {
    float3 pos : POSITION0;
    float3 normal : NORMAL0;
    float3 uv : TEXCOORD0;
};

struct VSOut {
    float4 pos : SV_Position;
    float3 world : TEXCOORD0;
    float3 normal : TEXCOORD1;
    float3 local : TEXCOORD2;
    float depth : TEXCOORD3;
};

VSOut vsSurface(VSIn i) {
    VSOut o;
    float4 world = mul(float4(i.pos, 1.0), World);
    float4 view = mul(world, View);
    o.pos = mul(view, Projection);
    o.world = world.xyz;
    o.normal = mul(i.normal, (float3x3)World);
    o.local = i.pos;
    o.depth = -view.z;
    return o;
}

struct MRT {
    float4 colour : SV_Target0;
    float4 normal : SV_Target1;
    float4 depth : SV_Target2;
};

// Night above a warm band along the horizon; below it the band sinks into the dark ground, with no
// seam at the horizon itself.
float3 skyColour(float3 direction) {
    float height = direction.y;
    float3 horizon = float3(0.22, 0.12, 0.16);
    float3 zenith = float3(0.015, 0.025, 0.07);
    float3 sky = lerp(horizon, zenith, pow(saturate(height * 1.6 + 0.05), 0.6));
    sky += float3(0.5, 0.25, 0.15) * pow(saturate(1.0 - abs(height) * 6.0), 4.0) * 0.25;
    return lerp(sky, float3(0.03, 0.035, 0.07), saturate(-height * 3.0));
}

// Small points on a fine grid of directions, each twinkling at its own phase.
float stars(float3 direction) {
    float3 scaled = direction * 420.0;
    float3 cell = floor(scaled);
    float hash = frac(sin(dot(cell, float3(12.9898, 78.233, 37.719))) * 43758.5453);
    float3 offset = frac(scaled) - 0.5;
    float spot = saturate(1.0 - dot(offset, offset) * 6.0);
    float twinkle = 0.6 + 0.4 * sin(time * 3.0 + hash * 40.0);
    return step(0.997, hash) * spot * spot * twinkle * saturate(direction.y * 5.0);
}

float3 lit(float3 albedo, float3 n, float3 toEye, float shininess, float specular) {
    float3 key = normalize(keyDirection);
    float3 rim = normalize(rimDirection);
    float3 ambient = lerp(float3(0.05, 0.04, 0.05), float3(0.1, 0.12, 0.2), n.y * 0.5 + 0.5);
    float3 diffuse = keyColour * saturate(dot(n, key)) + rimColour * saturate(dot(n, rim)) * 0.6;
    float3 halfway = normalize(key + toEye);
    float highlight = pow(saturate(dot(n, halfway)), shininess) * specular;
    float edge = pow(1.0 - saturate(dot(n, toEye)), 3.0) * 0.35;
    return albedo * (ambient + diffuse) + keyColour * highlight + rimColour * edge;
}

// Distance fades everything into the sky behind it, so the ground meets the horizon without a seam.
float3 fogged(float3 colour, float distance, float3 direction) {
    return lerp(colour, skyColour(direction), 1.0 - exp(-distance * 0.014));
}

float4 ground(float3 world, float3 n, float3 toEye) {
    float radius = length(world.xz);
    float rings = pow(0.5 + 0.5 * cos(radius * 1.6), 40.0) * saturate(1.0 - radius / 60.0);
    float spokes = pow(abs(cos(atan2(world.z, world.x) * 6.0)), 200.0) * saturate(1.0 - radius / 30.0);
    float pool = exp(-radius * radius * 0.004);
    float3 albedo = baseColour.rgb * (0.35 + 0.65 * pool);
    float3 colour = lit(albedo, n, toEye, 60.0, 0.5);
    colour += float3(0.9, 0.5, 0.25) * (rings + spokes) * 0.35 * pool;
    return float4(colour, (rings + spokes) * 0.25 * pool);
}

float4 chrome(float3 world, float3 n, float3 toEye) {
    float3 reflected = reflect(-toEye, n);
    float3 mirrored = CubeTexture.Sample(sCube, reflected).rgb;
    float3 environment = skyColour(reflected) * 2.2 + mirrored * 1.6;
    environment += float3(1.0, 0.62, 0.4) * pow(saturate(1.0 - abs(reflected.y + 0.05) * 5.0), 3.0) * 0.6;
    float fresnel = 0.35 + 0.65 * pow(1.0 - saturate(dot(n, toEye)), 4.0);
    float3 colour = baseColour.rgb * environment * (0.6 + 0.4 * fresnel);
    colour += lit(float3(0.02, 0.02, 0.025), n, toEye, 200.0, 1.2);
    return float4(colour, saturate(dot(mirrored, float3(0.3, 0.4, 0.3))));
}

float4 column(float3 world, float3 n, float3 toEye) {
    float phase = world.y * 0.35 - cd7 * cd9 * 0.5;
    float band = pow(0.5 + 0.5 * sin(phase * 6.2831853), 24.0);
    float3 colour = lit(baseColour.rgb * (1.0 - band * 0.6), n, toEye, 30.0, 0.3);
    colour += float3(1.0, 0.6, 0.3) * band * 1.6;
    return float4(colour, band);
}

float4 rings(float3 world, float3 local, float3 n, float3 toEye) {
    float reveal = (cd11 + cd10) * 0.75 + 6.0;
    float above = world.y - reveal;
    clip(-above);
    float edge = saturate(1.0 + above * 1.5);
    float around = atan2(local.z, local.x) / 6.2831853;
    float dash = step(0.72, frac(around * cd9 * 8.0 + cd7));
    float3 colour = lit(baseColour.rgb, n, toEye, 80.0, 0.8);
    float glowing = max(edge * edge, dash * 0.5);
    colour += float3(1.0, 0.55, 0.25) * glowing * 1.5;
    return float4(colour, glowing);
}

MRT psSurface(VSOut i) {
    float3 n = normalize(i.normal);
    float3 fromEye = i.world - cameraPosition.xyz;
    float distance = length(fromEye);
    float3 toEye = -fromEye / max(distance, 0.0001);
    float4 shaded;
    float depth = i.depth;
    if (look > 4.5) {
        float3 direction = normalize(fromEye);
        shaded = float4(skyColour(direction) + stars(direction), 0.0);
        depth = 0.0;
    } else if (look > 3.5) {
        shaded = float4(baseColour.rgb * (1.6 + 0.8 * pow(1.0 - saturate(dot(n, toEye)), 2.0)), 1.0);
    } else if (look > 2.5) {
        shaded = rings(i.world, i.local, n, toEye);
    } else if (look > 1.5) {
        shaded = column(i.world, n, toEye);
    } else if (look > 0.5) {
        clip(clipDistance - 0.0001);
        shaded = chrome(i.world, n, toEye);
    } else {
        shaded = ground(i.world, n, toEye);
    }
    MRT o;
    float3 colour = look > 4.5 ? shaded.rgb : fogged(shaded.rgb, distance, -toEye);
    o.colour = float4(colour + controlVector.rgb, saturate(shaded.a));
    o.normal = float4(normalize(mul(n, (float3x3)View)) * 0.5 + 0.5, 1.0);
    o.depth = float4(depth, 0.0, 0.0, 1.0);
    return o;
}

technique Main {
    pass P0 {
        VertexShader = compile vs_3_0 vsSurface();
        PixelShader = compile ps_3_0 psSurface();
        CullMode = None;
        ZEnable = true;
        ZWriteEnable = true;
        AlphaBlendEnable = false;
    }
}
