// The chrome drops of the corner hall: they mirror the environment cube captured around the rotor
// (glowPos), brighten on the side facing it, and swell a little with koko. The cube was rendered
// with right-handed face views, so it holds the world mirrored in z. Writes colour (alpha: glow
// mask), view-space normal and view depth.

float4x4 World;
float4x4 View;
float4x4 Projection;
float time;
float4 cameraPosition;
float clipDistance;
float4 controlVector;

float4 basecolor = float4(0.9, 0.95, 1.0, 1.0);
float4 glowPos = float4(0.139133, 3.66031, 11.733, 0.0);
float koko = 0.75;
TextureCube CubeTexture;
SamplerState sCube { Filter = MIN_MAG_MIP_LINEAR; AddressU = Clamp; AddressV = Clamp; AddressW = Clamp; };

static const float3 rotorLight = float3(1.0, 0.55, 0.25);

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
    float swell = 0.92 + 0.08 * koko;
    float4 world = mul(float4(input.position * swell, 1.0), World);
    float4 view = mul(world, View);
    output.position = mul(view, Projection);
    output.world = world.xyz;
    output.normal = normalize(mul(float4(input.normal, 0.0), World).xyz);
    output.viewPosition = view.xyz;
    output.viewNormal = mul(float4(output.normal, 0.0), View).xyz;
    return output;
}

Targets psMain(Surface input) {
    float3 normal = normalize(input.normal);
    float3 eye = normalize(cameraPosition.xyz - input.world);
    float3 reflected = reflect(-eye, normal);
    float3 mirrored = CubeTexture.Sample(sCube, float3(reflected.x, reflected.y, -reflected.z)).rgb;
    float fresnel = 0.35 + 0.65 * pow(1.0 - saturate(dot(normal, eye)), 3.0);
    float3 toRotor = glowPos.xyz - input.world;
    float distance = length(toRotor);
    float facing = saturate(dot(normal, toRotor / distance));
    float3 warm = rotorLight * facing * 6.0 / (2.0 + distance * distance);
    // Where the cube is empty the drops still show a dark hall with a cold horizon.
    float horizon = exp(-pow((reflected.y - 0.05) * 9.0, 2.0));
    float3 hall = float3(0.02, 0.025, 0.035) + float3(0.1, 0.3, 0.38) * horizon;
    float3 colour = basecolor.rgb * (mirrored * (0.5 + fresnel) + hall * fresnel) + warm;
    float rim = pow(1.0 - saturate(dot(normal, eye)), 4.0) * (koko - 0.75) * 0.35;
    Targets output;
    output.colour = float4(colour + rim * float3(0.4, 0.8, 1.0), saturate(rim + max(colour.r - 0.8, 0.0)));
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
