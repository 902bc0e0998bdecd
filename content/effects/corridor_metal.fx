// The corridor's metal: hall walls, frames, collars and the lifting ring. Lit by the row of ceiling
// lights between the frames (one light per bay, the two nearest taken), with seams every ten units,
// a glossy highlight and haze with distance; what glows ("emissive") flares on every beat.
// Technique 0 writes colour (alpha: how much it glows), the view-space normal and the view depth.

float4x4 Projection;
float4x4 View;
float4x4 World;
float time;
float4 cameraPosition;
float clipDistance = 1.0;
float4 controlVector;
float4 explcolor = float4(0.3, 0.3, 0.3, 0.0);
float4 emissive = float4(0.0, 0.0, 0.0, 0.0);
float gloss = 0.5;

static const float hallCentreY = 284.0;
static const float bayLength = 40.0;
static const float firstBayX = 20.0;
static const float lastBayX = -300.0;
static const float lightHeight = 58.0;
static const float3 lightColour = float3(0.62, 0.8, 1.0);
static const float3 hazeColour = float3(0.015, 0.02, 0.035);
static const float beatsPerSecond = 128.0 / 60.0; // "time" starts on a beat
// The break before the drop (local beats 30.75 to 32): the hall lights go down with the panels.
static const float breakStart = 30.75 / beatsPerSecond;
static const float breakEnd = 32.0 / beatsPerSecond;

struct VSIn {
    float3 position : POSITION0;
    float3 normal : NORMAL0;
    float3 uv : TEXCOORD0;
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

float3 bayLight(float3 p, float3 n, float3 toEye, float bayX) {
    float3 light = float3(clamp(bayX, lastBayX, firstBayX), hallCentreY, lightHeight);
    float3 toLight = light - p;
    float distance2 = dot(toLight, toLight);
    toLight *= rsqrt(distance2);
    float falloff = 1.0 / (1.0 + distance2 / 600.0);
    float diffuse = saturate(dot(n, toLight));
    float specular = pow(saturate(dot(n, normalize(toLight + toEye))), 8.0 + 56.0 * gloss) * gloss;
    return lightColour * falloff * (diffuse * explcolor.rgb * 3.0 + specular * 2.5);
}

float seams(float3 p, float3 n) {
    float3 cell = abs(frac(p / 10.0) - 0.5);
    float3 along = 1.0 - abs(n);
    float seam = max(max(step(0.47, cell.x) * along.x, step(0.47, cell.y) * along.y), step(0.47, cell.z) * along.z);
    return 1.0 - 0.55 * seam;
}

struct Targets {
    float4 colour : SV_Target0;
    float4 normal : SV_Target1;
    float4 depth : SV_Target2;
};

Targets psMain(VSOut input) {
    float3 n = normalize(input.normal);
    float3 toEye = normalize(cameraPosition.xyz - input.world);
    float bay = floor((input.world.x - firstBayX) / bayLength + 0.5) * bayLength + firstBayX;
    float3 lit = bayLight(input.world, n, toEye, bay);
    lit += bayLight(input.world, n, toEye, bay + (input.world.x > bay ? bayLength : -bayLength));
    lit *= time >= breakStart && time < breakEnd ? 0.12 : 1.0;
    float3 colour = explcolor.rgb * 0.06 + lit * seams(input.world, n);
    float sinceBeat = frac(time * beatsPerSecond);
    colour += emissive.rgb * (1.2 + 1.6 * pow(1.0 - sinceBeat, 3.0));
    colour += controlVector.rgb;
    float haze = 1.0 - exp(-input.depth / 420.0);
    Targets output;
    output.colour = float4(lerp(colour, hazeColour, haze), saturate(emissive.a));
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
