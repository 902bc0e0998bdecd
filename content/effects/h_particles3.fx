// Streaks: thin lines of light stretched along each particle's drift, like rain or sparks caught
// by a slow shutter. Placement, drift, fading and controlVector as in the dust motes of
// "h_particles2.fx": x the distance from the camera where particles have faded to half, y the
// twinkle rate (0: steady), z the streak width on ParticleSize, w a time offset in seconds; a streak
// is six times as long as it is wide. ParticleColour's alpha sets its intensity, saturating
// gently so that faint settings still show and strong ones do not burn out.

float4x4 Projection;
float4x4 View;
float4x4 World;
float4 cameraPosition;
float4 ParticleSpeed = float4(1, 1, 1, 0);
float4 ParticleSystemSize = float4(1, 1, 1, 0);
float4 ParticleColour = float4(1, 1, 1, 1);
float ParticleSize = 1.0;
float4 controlVector = float4(30, 0, 1, 0);
float time;
Texture2D BaseTexture;
Texture2D DepthTexture;

static const float tau = 6.2831853;
static const float faintest = 1.0 / 512.0;
static const float smallest = 0.004; // least sprite radius in clip units: 1.5 pixels of 720 lines
static const float alphaGain = 8.0; // intensity 1 - exp(-alpha × gain)

struct ParticleVertex {
    float corner : POSITION0;  // 0 … 3, nudged up from the integer
    float4 randomA : TEXCOORD0; // random floats 0 … 3 in (-1, 1)
    float4 randomB : TEXCOORD1; // random floats 3 … 6 (B.x is A.w)
};

struct Sprite {
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;     // -1 … 1 across the quad
    float4 colour : TEXCOORD1; // premultiplied, already faded
};

float2 cornerOffset(float corner) {
    float index = floor(corner);
    return float2(fmod(index, 2.0) * 2.0 - 1.0, floor(index * 0.5) * 2.0 - 1.0);
}

// The particle's place in box units (-1 … 1 on each axis), wrapped.
float3 boxPosition(ParticleVertex input, float t) {
    float3 velocity = ParticleSpeed.xyz * float3(input.randomB.y, 0.6 + 0.4 * input.randomB.z, input.randomB.w);
    float3 wobble = sin(t * (0.35 + 0.15 * input.randomA.w) + input.randomB.yzw * tau) * 0.015;
    return frac((input.randomA.xyz + velocity * t + wobble) * 0.5 + 0.5) * 2.0 - 1.0;
}

float boxFade(float3 box) {
    float3 edge = saturate((1.0 - abs(box)) * 8.0);
    return edge.x * edge.y * edge.z;
}

// Half-faded at controlVector.x; gone while the camera is inside the sprite.
float distanceFade(float dist, float radius) {
    float ratio = dist / max(controlVector.x, 0.001);
    float farFade = 1.0 / (1.0 + ratio * ratio);
    float nearFade = saturate((dist - radius) / (2.0 * radius));
    return farFade * nearFade;
}

float twinkle(ParticleVertex input, float t) {
    float rate = controlVector.y * 0.05 * (0.75 + 0.25 * input.randomA.x);
    return 1.0 - 0.45 * step(0.0001, controlVector.y) * (0.5 + 0.5 * sin(t * rate + input.randomA.z * tau));
}

Sprite vsParticle(ParticleVertex input) {
    float t = time + controlVector.w;
    float3 box = boxPosition(input, t);
    float4 centre = mul(float4(box * ParticleSystemSize.xyz, 1.0), World);
    float radius = ParticleSize * controlVector.z * (0.7 + 0.3 * input.randomA.y);
    float intensity = boxFade(box) * distanceFade(length(centre.xyz - cameraPosition.xyz), radius) *
                      twinkle(input, t) * (1.0 - exp(-ParticleColour.a * alphaGain));
    float2 offset = cornerOffset(input.corner);
    float4 viewCentre = mul(centre, View);
    // Far sprites keep a minimum size and spread their light over it, so they neither vanish
    // between pixels nor flicker as they drift.
    float onPicture = radius * Projection[1][1] / max(-viewCentre.z, 0.001);
    float grown = max(smallest / max(onPicture, 1e-6), 1.0);
    radius *= grown;
    intensity /= grown * grown;
    float3 drift = mul(float4(ParticleSpeed.xyz * float3(input.randomB.y, 0.6 + 0.4 * input.randomB.z,
                                                          input.randomB.w) * ParticleSystemSize.xyz, 0.0), World).xyz;
    float2 along = mul(float4(drift, 0.0), View).xy;
    along = length(along) > 1e-6 ? normalize(along) : float2(0.0, 1.0);
    float2 across = float2(-along.y, along.x);
    Sprite output;
    output.position = mul(viewCentre + float4((across * offset.x + along * offset.y * 6.0) * radius, 0.0, 0.0),
                          Projection);
    // Invisible particles collapse to a point outside the picture and cost no fill.
    if (intensity < faintest)
        output.position = float4(-2.0, -2.0, -2.0, 1.0);
    output.uv = offset;
    output.colour = float4(ParticleColour.rgb * intensity, intensity * 0.5);
    return output;
}

float4 psParticle(Sprite input) : SV_Target0 {
    float across = 1.0 - input.uv.x * input.uv.x;
    float along = 1.0 - abs(input.uv.y);
    float shape = across * across * along * (0.5 + 0.5 * along);
    return input.colour * shape;
}

technique Test {
    pass P0 {
        VertexShader = compile vs_3_0 vsParticle();
        PixelShader = compile ps_3_0 psParticle();
        CullMode = None;
        ZEnable = true;
        ZWriteEnable = false;
        AlphaBlendEnable = true;
        SrcBlend = One;
        DestBlend = One;
    }
}
