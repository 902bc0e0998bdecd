// The closing part's instance grid: 65 × 65 cells, each a column topped by a cube of six
// tetrahedra. Every copy finds its cell in TEXCOORD1 ((j + 0.5) / 512, (i + 0.5) / 512, n / count);
// controlVector is (cell spacing, ring height, brightness lift, wave length). "time" is 0.75 of the
// grid's beat: the grid rises from the centre before 0, and a ring runs out from the centre after 0.
// Late in the part (time 35 on) the whole grid turns slowly to embers along its standing wave.
// The cube pieces are placed around their node's translation (World's last row), so they can fly
// apart when the ring passes. Technique 0 writes colour (alpha: glow), view normal and view depth;
// technique 1 writes 1 − light depth into the shadow map (cleared 0: nothing, far away).

float4x4 World;
float4x4 View;
float4x4 Projection;
float time;
float4 cameraPosition;
float clipDistance;
float4 controlVector = float4(6.5, 10.2, 0.0, 7.5);
float columnPart = 0.0;           // 1: the column under the cube, 0: a piece of the cube
float4 explcolor = float4(0.5, 0.5, 0.5, 0.0);
float4x4 lightMatrix;
float4 lightPosition = float4(60.0, 260.0, 80.0, 1.0);
Texture2D TestTexture;
Texture2D GradientTexture;
Texture2D ShadowTexture;

SamplerState sClamp { Filter = MIN_MAG_MIP_LINEAR; AddressU = Clamp; AddressV = Clamp; };
SamplerState sPoint { Filter = MIN_MAG_MIP_POINT; AddressU = Clamp; AddressV = Clamp; };

struct MeshVertex {
    float3 position : POSITION0;
    float3 normal : NORMAL0;
    float3 uv : TEXCOORD0;
    float3 tangent : TANGENT0;
    float3 binormal : BINORMAL0;
    float4 cell : TEXCOORD1;
};

struct Shaded {
    float4 position : SV_Position;
    float3 world : TEXCOORD0;
    float3 normal : TEXCOORD1;
    float4 cell : TEXCOORD2;   // grid u, v, ring strength, rise
    float3 local : TEXCOORD3;  // mesh coordinates, for the face pattern
    float viewDepth : TEXCOORD4;
    float wave : TEXCOORD5;    // the standing wave, 0 … 1
};

struct Targets {
    float4 colour : SV_Target0;
    float4 normal : SV_Target1;
    float4 depth : SV_Target2;
};

float hash(float2 p) {
    return frac(sin(dot(p, float2(12.9898, 78.233))) * 43758.5453);
}

float3 rotateAbout(float3 p, float3 axis, float angle) {
    float s = sin(angle);
    float c = cos(angle);
    return p * c + cross(axis, p) * s + axis * dot(axis, p) * (1.0 - c);
}

float standingWave(float d) {
    return sin(d * 6.2831853 / controlVector.w - time * 1.7) * 0.5 + 0.5;
}

// Where the cell stands now: x = height of its top, y = ring strength, z = rise (0 sunk, 1 up).
float3 cellState(float2 index) {
    float2 fromCentre = index - 32.0;
    float d = length(fromCentre);
    float rise = saturate((time + 3.0) * 4.0 - d * 0.25);
    float front = d - 8.0 * time;
    float ring = time > 0.0 ? exp(-front * front * 0.08) : 0.0;
    float wave = standingWave(d);
    float jitter = hash(index) * 1.5;
    float top = (rise - 1.0) * 40.0 + ring * controlVector.y + wave * 2.2 + jitter;
    return float3(top, ring, rise);
}

struct Placed {
    float3 world;
    float3 normal;
    float4 cell;
};

Placed place(MeshVertex input) {
    float2 index = input.cell.xy * 512.0 - 0.5;
    float3 state = cellState(index);
    float3 base = float3((index.x - 32.0) * controlVector.x, 0.0, (index.y - 32.0) * controlVector.x);
    Placed p;
    if (columnPart > 0.5) {
        // The mesh spans y −1 … 0: its bottom stays deep, its top follows the cell.
        float y = lerp(-45.0, state.x, input.position.y + 1.0);
        p.world = base + float3(input.position.x, y, input.position.z);
        p.normal = input.normal;
    } else {
        float3 centre = float3(World[3][0], World[3][1], World[3][2]);
        float burst = state.y * 1.6 + (1.0 - state.z) * 2.5;
        float3 spread = centre * (1.0 + burst * 1.4) + float3(0.0, burst * 2.5, 0.0);
        float3 axis = normalize(cross(normalize(centre + 0.001), float3(0.0, 1.0, 0.0)) + 0.0001);
        float angle = burst * 1.3 + hash(index + centre.xz) * burst;
        float size = smoothstep(0.0, 1.0, state.z);
        float3 local = rotateAbout(input.position * size, axis, angle);
        p.world = base + float3(0.0, state.x + 2.4, 0.0) + spread * size + local;
        p.normal = rotateAbout(input.normal, axis, angle);
    }
    p.cell = float4(input.cell.xy, state.y, state.z);
    return p;
}

Shaded vsMain(MeshVertex input) {
    Placed p = place(input);
    Shaded output;
    float4 viewPosition = mul(float4(p.world, 1.0), View);
    output.position = mul(viewPosition, Projection);
    output.world = p.world;
    output.normal = p.normal;
    output.cell = p.cell;
    output.local = input.position;
    output.viewDepth = -viewPosition.z;
    output.wave = standingWave(length(input.cell.xy * 512.0 - 32.5));
    return output;
}

// 1 where the light reaches the point, 0 in the shadow of what the light camera drew.
float lightReach(float3 world) {
    float4 clip = mul(float4(world, 1.0), lightMatrix);
    float3 ndc = clip.xyz / max(clip.w, 0.0001);
    float2 uv = float2(ndc.x * 0.5 + 0.5, 0.5 - ndc.y * 0.5);
    if (clip.w <= 0.0 || any(uv < 0.0) || any(uv > 1.0))
        return 1.0;
    float stored = ShadowTexture.SampleLevel(sPoint, uv, 0).r;
    float nearest = stored > 0.0 ? 1.0 - stored : 1.0;
    return ndc.z <= nearest + 0.0015 ? 1.0 : 0.0;
}

Targets psMain(Shaded input) {
    float3 n = normalize(input.normal);
    float3 toLight = normalize(lightPosition.xyz - input.world);
    float3 toEye = normalize(cameraPosition.xyz - input.world);
    float ring = input.cell.z;
    float2 gridUv = (input.cell.xy - 0.0009765625) * (512.0 / 65.0);
    float3 mosaic = TestTexture.Sample(sClamp, float2(gridUv.x, 1.0 - gridUv.y)).rgb;
    float embers = saturate((time - 35.0) / 20.0) * (0.3 + 0.45 * input.wave);
    float heat = saturate(max(ring * 0.85, embers) + controlVector.z);
    float3 fire = GradientTexture.Sample(sClamp, float2(heat, 0.5)).rgb;
    float3 albedo;
    float glow;
    if (columnPart > 0.5) {
        float topFace = saturate(n.y);
        albedo = lerp(float3(0.05, 0.055, 0.07), mosaic * 0.35 + fire * 0.4, topFace);
        glow = topFace * heat * 0.5;
    } else {
        float3 edge = abs(frac(input.local * 0.9) - 0.5);
        float seam = smoothstep(0.44, 0.5, max(edge.x, max(edge.y, edge.z)));
        albedo = lerp(mosaic * 0.8 + 0.06, fire, heat * 0.8) + seam * fire * 0.6;
        glow = heat * 0.45;
    }
    // Only the pieces' material carries the light matrix and the shadow map.
    float reach = columnPart > 0.5 ? 1.0 : lightReach(input.world);
    float lit = reach * saturate(dot(n, toLight));
    float rim = pow(1.0 - saturate(dot(n, toEye)), 3.0);
    float3 colour = albedo * (0.18 + 0.9 * lit) + rim * fire * 0.35 + fire * heat * 0.6;
    float fog = saturate(input.viewDepth / (clipDistance + 1.0));
    colour *= 1.0 - fog * fog;
    float3 viewNormal = normalize(mul(n, (float3x3)View));
    Targets output;
    output.colour = float4(colour, saturate(glow));
    output.normal = float4(viewNormal * 0.5 + 0.5, 1.0);
    output.depth = float4(input.viewDepth, 0.0, 0.0, 1.0);
    return output;
}

float4 vsShadow(MeshVertex input) : SV_Position {
    Placed p = place(input);
    return mul(mul(float4(p.world, 1.0), View), Projection);
}

float4 psShadow(float4 position : SV_Position) : SV_Target0 {
    return float4(1.0 - position.z, 0.0, 0.0, 1.0);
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
