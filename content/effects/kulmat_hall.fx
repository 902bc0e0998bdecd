// The corner hall's surfaces: the floor (style 0), the corner walls and pedestals (style 1) with a
// light band at height cc8 of strength cc7, and the perforated black panels (style 2) that flash
// white while negvalue is up. Lit by the rotor at the hall's centre; fades into the dark with
// distance. Writes colour (alpha: glow mask), view-space normal and view depth.

float4x4 World;
float4x4 View;
float4x4 Projection;
float time;
float4 cameraPosition;
float clipDistance;
float4 controlVector;

float style = 1.0;
float4 basecolor = float4(0.2, 0.2, 0.2, 1.0);
float cc1 = 0.0;
float cc7 = 0.0;
float cc8 = 0.0;
float hi1 = 3.0;
float hi2 = 0.0;
float negvalue = 0.0;

static const float3 rotorCentre = float3(0.139133, 3.66031, 11.733);
static const float3 bandColour = float3(0.35, 0.85, 1.0);
static const float3 rotorLight = float3(1.0, 0.55, 0.25);
static const float3 fogColour = float3(0.006, 0.008, 0.014);

struct VertexInput {
    float3 position : POSITION0;
    float3 normal : NORMAL0;
    float3 uv : TEXCOORD0;
};

struct Surface {
    float4 position : SV_Position;
    float3 world : TEXCOORD0;
    float3 normal : TEXCOORD1;
    float3 viewPosition : TEXCOORD2;
    float3 viewNormal : TEXCOORD3;
    float2 uv : TEXCOORD4;
};

struct Targets {
    float4 colour : SV_Target0;
    float4 normal : SV_Target1;
    float4 depth : SV_Target2;
};

Surface vsMain(VertexInput input) {
    Surface output;
    float4 world = mul(float4(input.position, 1.0), World);
    float4 view = mul(world, View);
    output.position = mul(view, Projection);
    output.world = world.xyz;
    output.normal = normalize(mul(float4(input.normal, 0.0), World).xyz);
    output.viewPosition = view.xyz;
    output.viewNormal = mul(float4(output.normal, 0.0), View).xyz;
    output.uv = input.uv.xy;
    return output;
}

// Light of the rotor at the centre, falling off with distance, plus a cold sky from above.
float3 hallLight(float3 world, float3 normal, float strength) {
    float3 toRotor = rotorCentre - world;
    float distance = length(toRotor);
    float facing = saturate(dot(normal, toRotor / distance) * 0.8 + 0.2);
    float3 warm = rotorLight * facing * strength * 30.0 / (4.0 + distance * distance);
    float3 sky = float3(0.08, 0.1, 0.15) * (0.6 + 0.4 * normal.y);
    return warm + sky;
}

// Dark joints between the wall's concrete slabs: rows every 1.25 units, columns every 1.5.
float seams(float3 world) {
    float row = abs(frac(world.y / 1.25) - 0.5);
    float column = abs(frac((world.x + world.z) / 1.5) - 0.5);
    return smoothstep(0.46, 0.49, max(row, column));
}

// A lattice of round holes in the panels' front and back.
void perforate(float2 uv, float3 normal) {
    if (abs(normal.z) < 0.5)
        return;
    float2 cell = uv * float2(5.0, 15.0);
    float2 inCell = frac(cell) - 0.5;
    float size = 0.18 + 0.17 * frac(sin(dot(floor(cell), float2(12.9898, 78.233))) * 43758.5453);
    clip(length(inCell) - size);
}

float4 shade(Surface input, out float glow) {
    float3 normal = normalize(input.normal);
    float3 eye = normalize(cameraPosition.xyz - input.world);
    float strength = 0.55 + 0.45 * saturate(cc7);
    float3 colour = basecolor.rgb * hallLight(input.world, normal, strength);
    float rim = pow(1.0 - saturate(dot(normal, eye)), 3.0);
    glow = 0.0;
    if (style < 0.5) {
        float2 grid = abs(frac(input.world.xz * 0.25) - 0.5);
        float gridLine = smoothstep(0.47, 0.495, max(grid.x, grid.y));
        float nearRotor = 1.0 / (1.0 + 0.02 * dot(input.world.xz - rotorCentre.xz, input.world.xz - rotorCentre.xz));
        float3 reflected = reflect(-eye, normal);
        float shine = pow(saturate(dot(reflected, normalize(rotorCentre - input.world))), 30.0);
        colour += bandColour * gridLine * (0.04 + 0.25 * nearRotor * saturate(cc7)) + cc1 * 0.1 +
                  rotorLight * shine * (0.25 + 0.5 * saturate(cc7));
    } else if (style < 1.5) {
        float width = 0.06 * max(hi1, 0.5);
        float offset = (input.world.y - cc8) / width;
        // The band always shows where the sweep stands; cc7 brightens it and fills the wall below.
        float band = exp(-offset * offset) * (0.3 + 0.7 * saturate(cc7)) * step(0.01, cc8);
        float filled = step(input.world.y, cc8) * 0.12 * saturate(cc7);
        colour *= 1.0 - 0.6 * seams(input.world);
        colour += bandColour * (band * 1.6 + filled * (1.0 - seams(input.world))) + rim * 0.04 + hi2 * 0.1;
        glow = saturate(band);
    } else {
        perforate(input.uv, normal);
        float flash = saturate(negvalue * 0.2);
        colour = lerp(colour * 0.6 + rim * 0.05, float3(1.0, 0.96, 0.9), flash * flash);
        glow = flash;
    }
    float fog = saturate(length(input.viewPosition) / 70.0);
    return float4(lerp(colour, fogColour, fog * fog), glow);
}

Targets psMain(Surface input) {
    Targets output;
    float glow;
    output.colour = shade(input, glow);
    output.colour.a = glow;
    output.normal = float4(normalize(input.viewNormal) * 0.5 + 0.5, 1.0);
    output.depth = float4(-input.viewPosition.z, 0.0, 0.0, 1.0);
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
