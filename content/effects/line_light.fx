// The closing part's main scene: glowing lines, ramps and signs over the grid. Every surface is
// revealed along its own length s (TEXCOORD0.z, 0 at the start, 1 at the end) and swept by a pulse:
//   r = s × revealScale + revealOffset is shown where r ≤ cd11 (cd10 < 0) or r ≥ cd11 (cd10 ≥ 0),
//   q = s × pulseScale + pulseOffset glows where it meets cc8, the sharper the larger cc4,
//   cc7 dissolves the surface from 1 (whole) to 0 (gone), glowing along the dissolving edge.
// explcolor is the colour, its alpha how much the surface glows by itself; objectid shifts the hue
// and the phase of the lines' own running light. Technique 0 writes colour (alpha: glow), view normal
// and view depth; technique 1 writes 1 − light depth into the shadow map.

float4x4 World;
float4x4 View;
float4x4 Projection;
float time;
float4 cameraPosition;
float clipDistance;
float4 controlVector;
float4 explcolor = float4(0.7, 0.75, 0.8, 0.0);
float objectid = -1.0;
float cc7 = 1.0;
float cd11 = 100.0;
float cd10 = -1.0;
float cc8 = -100.0;
float cc4 = 7.0;
float revealScale = 1.0;
float revealOffset = 0.0;
float pulseScale = 1.0;
float pulseOffset = 0.0;
float runningLight = 0.0; // lines: strength of a light running along them with time

static const float3 lightFrom = float3(0.35, 0.85, 0.4);

struct MeshVertex {
    float3 position : POSITION0;
    float3 normal : NORMAL0;
    float3 uv : TEXCOORD0;
    float3 tangent : TANGENT0;
    float3 binormal : BINORMAL0;
};

struct Shaded {
    float4 position : SV_Position;
    float3 world : TEXCOORD0;
    float3 normal : TEXCOORD1;
    float3 uv : TEXCOORD2;
    float viewDepth : TEXCOORD3;
};

struct Targets {
    float4 colour : SV_Target0;
    float4 normal : SV_Target1;
    float4 depth : SV_Target2;
};

float hash3(float3 p) {
    return frac(sin(dot(p, float3(12.9898, 78.233, 37.719))) * 43758.5453);
}

// Smooth value noise, for the dissolve.
float noise3(float3 p) {
    float3 i = floor(p);
    float3 f = frac(p);
    f = f * f * (3.0 - 2.0 * f);
    float a = lerp(hash3(i), hash3(i + float3(1, 0, 0)), f.x);
    float b = lerp(hash3(i + float3(0, 1, 0)), hash3(i + float3(1, 1, 0)), f.x);
    float c = lerp(hash3(i + float3(0, 0, 1)), hash3(i + float3(1, 0, 1)), f.x);
    float d = lerp(hash3(i + float3(0, 1, 1)), hash3(i + float3(1, 1, 1)), f.x);
    return lerp(lerp(a, b, f.y), lerp(c, d, f.y), f.z);
}

// How far inside the shown part the point is (negative: hidden), in units of r.
float revealMargin(float s) {
    float r = s * revealScale + revealOffset;
    return cd10 < 0.0 ? cd11 - r : r - cd11;
}

// Whole surfaces (cc7 = 1, all but the fading signs) skip the noise: it is the costliest step.
float dissolveMargin(float3 world) {
    if (cc7 >= 1.0)
        return 1.0;
    float n = noise3(world * 0.35) * 0.7 + noise3(world * 1.3) * 0.3;
    return cc7 * 1.08 - n;
}

Shaded vsMain(MeshVertex input) {
    float4 world = mul(float4(input.position, 1.0), World);
    float4 viewPosition = mul(world, View);
    Shaded output;
    output.position = mul(viewPosition, Projection);
    output.world = world.xyz;
    output.normal = mul(input.normal, (float3x3)World);
    output.uv = input.uv;
    output.viewDepth = -viewPosition.z;
    return output;
}

float3 hueShift(float3 colour, float turn) {
    float3 k = float3(0.57735, 0.57735, 0.57735);
    float angle = turn * 6.2831853;
    float c = cos(angle);
    return colour * c + cross(k, colour) * sin(angle) + k * dot(k, colour) * (1.0 - c);
}

Targets psMain(Shaded input) {
    float s = input.uv.z;
    float reveal = revealMargin(s);
    float dissolve = dissolveMargin(input.world);
    clip(min(reveal, dissolve));
    float3 n = normalize(input.normal);
    float3 toEye = normalize(cameraPosition.xyz - input.world);
    float3 base = objectid >= 0.0 ? hueShift(explcolor.rgb, objectid * 0.07) : explcolor.rgb;
    float diffuse = saturate(dot(n, normalize(lightFrom))) * 0.7 + 0.3;
    float rim = pow(1.0 - saturate(abs(dot(n, toEye))), 2.0);
    float q = s * pulseScale + pulseOffset;
    float pulse = exp(-abs(q - cc8) * cc4 * 3.0);
    float front = exp(-max(reveal, 0.0) * 30.0);
    float edge = exp(-max(dissolve, 0.0) * 25.0) * step(cc7, 0.999);
    float phase = objectid >= 0.0 ? objectid * 0.21 : 0.0;
    float running = runningLight * pow(saturate(sin((s * 3.0 - time * 0.4 - phase) * 6.2831853)), 12.0);
    float shine = explcolor.a + pulse + front + edge * 1.5 + running;
    float3 colour = base * (diffuse * 0.55 + rim * 0.5) + base * shine * 1.4 + float3(1.0, 0.85, 0.6) * edge;
    float fog = saturate(input.viewDepth / (clipDistance + 1.0));
    colour *= 1.0 - fog * fog;
    float3 viewNormal = normalize(mul(n, (float3x3)View));
    Targets output;
    output.colour = float4(colour, saturate(shine * 0.6));
    output.normal = float4(viewNormal * 0.5 + 0.5, 1.0);
    output.depth = float4(input.viewDepth, 0.0, 0.0, 1.0);
    return output;
}

struct ShadowVertex {
    float4 position : SV_Position;
    float3 world : TEXCOORD0;
    float s : TEXCOORD1;
};

ShadowVertex vsShadow(MeshVertex input) {
    float4 world = mul(float4(input.position, 1.0), World);
    ShadowVertex output;
    output.position = mul(mul(world, View), Projection);
    output.world = world.xyz;
    output.s = input.uv.z;
    return output;
}

float4 psShadow(ShadowVertex input) : SV_Target0 {
    clip(min(revealMargin(input.s), dissolveMargin(input.world)));
    return float4(1.0 - input.position.z, 0.0, 0.0, 1.0);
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

technique Shadow {
    pass P0 {
        VertexShader = compile vs_3_0 vsShadow();
        PixelShader = compile ps_3_0 psShadow();
        CullMode = None;
        ZEnable = true;
        ZWriteEnable = true;
        AlphaBlendEnable = false;
    }
}
