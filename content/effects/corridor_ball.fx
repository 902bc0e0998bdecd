// The chrome ball. It mirrors the environment cube ("CubeTexture", left by the scene before) about
// its own centre ("cubeProjPos"), over a mirrored image of the corridor itself, traced through the
// hall's box; a cool rim and a little glow.

float4x4 Projection;
float4x4 View;
float4x4 World;
float time;
float4 cameraPosition;
float clipDistance = 1.0;
float4 controlVector;
float4 explcolor = float4(0.85, 0.9, 1.0, 0.0);
float4 cubeProjPos = float4(0.0, 0.0, 0.0, 0.0);
TextureCube CubeTexture;
SamplerState sCube { Filter = MIN_MAG_MIP_LINEAR; AddressU = Clamp; AddressV = Clamp; AddressW = Clamp; };

struct VSIn {
    float3 position : POSITION0;
    float3 normal : NORMAL0;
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

static const float hallCentreY = 284.0;
static const float hallHalfWidth = 50.0;
static const float hallHeight = 64.0;
static const float bayLength = 40.0;
static const float firstBayX = 20.0;

// Where along its bay a point of the hall lies: 0 at the bay's middle, ±20 at the frames.
float alongBay(float x) {
    return (frac((x - firstBayX) / bayLength + 0.5) - 0.5) * bayLength;
}

// The hall as the ball mirrors it: the ray from the ball's surface meets the ceiling (light panels
// between dark frames), the floor (its strip of lights) or a wall (two rows of panels per bay).
float3 corridorSeen(float3 direction, float3 from) {
    float toRoof = direction.z > 0.0 ? (hallHeight - from.z) / direction.z : 1e6;
    float toFloor = direction.z < 0.0 ? -from.z / direction.z : 1e6;
    float wallY = direction.y > 0.0 ? hallCentreY + hallHalfWidth : hallCentreY - hallHalfWidth;
    float toWall = abs(direction.y) > 1e-4 ? (wallY - from.y) / direction.y : 1e6;
    float distance = min(min(toRoof, toFloor), toWall);
    float3 hit = from + direction * distance;
    float along = alongBay(hit.x);
    float across = hit.y - hallCentreY;
    float3 seen;
    if (distance == toWall) {
        float row = min(abs(hit.z - 14.0), abs(hit.z - 38.0));
        float panel = step(row, 9.0) * step(abs(along), 15.0);
        seen = float3(0.05, 0.06, 0.08) + float3(0.25, 0.75, 1.0) * panel * 1.1;
    } else if (distance == toRoof) {
        float panel = step(abs(across), 8.0) * step(abs(along), 17.0);
        seen = float3(0.04, 0.05, 0.07) + float3(0.7, 0.85, 1.0) * panel * 1.8;
    } else {
        float strip = step(abs(across), 3.0) * step(abs(along), 17.0);
        seen = float3(0.03, 0.035, 0.045) + float3(0.25, 0.7, 1.0) * strip * 0.9;
    }
    return seen * exp(-distance / 300.0);
}

struct Targets {
    float4 colour : SV_Target0;
    float4 normal : SV_Target1;
    float4 depth : SV_Target2;
};

Targets psMain(VSOut input) {
    float3 n = normalize(input.world - cubeProjPos.xyz + normalize(input.normal) * 0.001);
    float3 toEye = normalize(cameraPosition.xyz - input.world);
    float3 mirrored = reflect(-toEye, n);
    float fresnel = pow(1.0 - saturate(dot(n, toEye)), 4.0);
    float3 environment = CubeTexture.Sample(sCube, mirrored).rgb;
    float3 colour = explcolor.rgb * (0.35 * environment + corridorSeen(mirrored, input.world));
    colour += float3(0.3, 0.55, 0.9) * fresnel * 0.6 + controlVector.rgb;
    Targets output;
    output.colour = float4(colour, 0.18 + 0.35 * fresnel);
    output.normal = float4(normalize(mul(n, (float3x3)View)) * 0.5 + 0.5, 1.0);
    output.depth = float4(input.depth, 0.0, 0.0, 1.0);
    return output;
}

technique Main {
    pass P0 {
        VertexShader = compile vs_3_0 vsMain();
        PixelShader = compile ps_3_0 psMain();
        CullMode = CCW;
        ZEnable = true;
        ZWriteEnable = true;
        AlphaBlendEnable = false;
    }
}
