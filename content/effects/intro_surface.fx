// Dark surfaces under the arcs: a faint grid of "gridSpacing" world units that fades with distance,
// and a warm light from the centre of the sculpture that falls off with distance and reflects in a
// soft highlight. Upright surfaces carry a thin strip of light down their middle (texture u = 0.5).
//
// Technique 0 writes colour (alpha marks the glow), the view-space normal packed into 0 … 1 and the
// view distance; technique 1 writes the colour alone.

float4x4 Projection;
float4x4 View;
float4x4 World;
float time;
float4 cameraPosition;
float clipDistance = 1.0;
float4 controlVector;
float gridSpacing = 4.0;
float4 explcolor = float4(0.05, 0.06, 0.08, 1.0);

static const float3 centreLight = float3(0.0, 0.5, 0.0);
static const float3 lightColour = float3(1.0, 0.62, 0.32);
static const float3 gridColour = float3(0.25, 0.6, 0.85);

struct SurfaceVertex {
    float3 position : POSITION0;
    float3 normal : NORMAL0;
    float3 uv : TEXCOORD0;
};

struct SurfacePixel {
    float4 position : SV_Position;
    float3 worldNormal : TEXCOORD0;
    float3 worldPosition : TEXCOORD1;
    float3 viewPosition : TEXCOORD2;
    float3 viewNormal : TEXCOORD3;
    float2 uv : TEXCOORD4;
};

SurfacePixel vsSurface(SurfaceVertex input) {
    SurfacePixel output;
    float4 world = mul(float4(input.position, 1.0), World);
    float4 view = mul(world, View);
    output.position = mul(view, Projection);
    output.worldNormal = mul(input.normal, (float3x3)World);
    output.viewNormal = mul(output.worldNormal, (float3x3)View);
    output.worldPosition = world.xyz;
    output.viewPosition = view.xyz;
    output.uv = input.uv.xy;
    return output;
}

// Floors are gridded across x and z, upright surfaces along their width and the height.
float gridLines(float3 p, float3 n) {
    float2 across = normalize(float2(-n.z, n.x) + 1e-5);
    float2 coords = (abs(n.y) > 0.5 ? p.xz : float2(dot(p.xz, across), p.y)) / gridSpacing;
    float2 cell = abs(frac(coords) - 0.5) * 2.0;
    float2 width = fwidth(coords) * 2.0 + 0.01;
    float2 edge = smoothstep(1.0 - width, 1.0, cell);
    return max(edge.x, edge.y);
}

float4 surfaceColour(SurfacePixel input) {
    float3 n = normalize(input.worldNormal);
    float3 toLight = centreLight - input.worldPosition;
    float d2 = dot(toLight, toLight);
    float3 l = toLight * rsqrt(d2);
    float3 toEye = normalize(cameraPosition.xyz - input.worldPosition);
    float falloff = 60.0 / (d2 + 60.0);
    float diffuse = saturate(dot(n, l)) * falloff;
    float highlight = pow(saturate(dot(reflect(-l, n), toEye)), 24.0) * falloff * 1.5;
    float fade = exp(-length(input.viewPosition) * 0.018);
    float grid = gridLines(input.worldPosition, n) * fade;
    float upright = 1.0 - smoothstep(0.3, 0.6, abs(n.y));
    float strip = exp(-abs(input.uv.x - 0.5) * 50.0) * upright * (0.6 + 0.4 * saturate(1.0 - input.uv.y));
    float3 colour = explcolor.rgb + lightColour * (diffuse * 0.35 + highlight) + gridColour * (grid * 0.45 + strip);
    return float4(colour + controlVector.rgb, saturate(grid * 0.35 + strip));
}

struct Targets {
    float4 colour : SV_Target0;
    float4 normal : SV_Target1;
    float4 depth : SV_Target2;
};

Targets psSurface(SurfacePixel input) {
    Targets output;
    output.colour = surfaceColour(input);
    output.normal = float4(normalize(input.viewNormal) * 0.5 + 0.5, 1.0);
    output.depth = float4(-input.viewPosition.z, 0.0, 0.0, 1.0);
    return output;
}

float4 psSurfaceColour(SurfacePixel input) : SV_Target0 {
    return surfaceColour(input);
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

technique Single {
    pass P0 {
        VertexShader = compile vs_3_0 vsSurface();
        PixelShader = compile ps_3_0 psSurfaceColour();
        CullMode = None;
        ZEnable = true;
        ZWriteEnable = true;
        AlphaBlendEnable = false;
    }
}
