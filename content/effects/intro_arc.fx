// Arcs of light that draw themselves along their length. Texture set 1 holds the fraction along the
// arc. "cc10" up to 0.5 reveals the arc from its start (−8 shows nothing, 0.5 all of it) with a hot
// tip at the front; above that it dims the glow (2 full, 9 faint). "cc2" turns the arc within its own
// plane by that many degrees. Arcs that pass close to the eye fade, so that they do not flare over
// the picture.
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
float cc10 = 0.5;
float cc2 = 0.0;
float4 explcolor = float4(0.25, 0.75, 1.0, 1.0);

struct ArcVertex {
    float3 position : POSITION0;
    float3 normal : NORMAL0;
    float3 along : TEXCOORD1;
};

struct ArcPixel {
    float4 position : SV_Position;
    float3 viewNormal : TEXCOORD0;
    float along : TEXCOORD1;
    float3 viewPosition : TEXCOORD2;
};

float3 turned(float3 v) {
    float s = sin(radians(cc2));
    float c = cos(radians(cc2));
    return float3(c * v.x + s * v.z, v.y, c * v.z - s * v.x);
}

ArcPixel vsArc(ArcVertex input) {
    ArcPixel output;
    float4 world = mul(float4(turned(input.position), 1.0), World);
    float4 view = mul(world, View);
    output.position = mul(view, Projection);
    float3 worldNormal = mul(turned(input.normal), (float3x3)World);
    output.viewNormal = mul(worldNormal, (float3x3)View);
    output.along = input.along.x;
    output.viewPosition = view.xyz;
    return output;
}

float4 arcColour(ArcPixel input) {
    float front = (cc10 + 8.0) / 8.5;
    clip(front - input.along);
    float glow = saturate((9.5 - cc10) / 7.5);
    float tip = exp(-abs(front - input.along) * 50.0) * saturate((1.0 - front) * 12.0);
    float sparkle = pow(0.5 + 0.5 * sin(input.along * 60.0 - time * 5.0), 6.0);
    float3 n = normalize(input.viewNormal);
    float rim = pow(1.0 - saturate(abs(dot(n, normalize(-input.viewPosition)))), 2.0);
    float near = lerp(0.25, 1.0, smoothstep(2.0, 9.0, length(input.viewPosition)));
    float3 colour = explcolor.rgb * (0.2 + glow * (0.75 + 0.4 * sparkle + 0.6 * rim)) + tip * float3(1.6, 1.5, 1.4);
    return float4(colour * near + controlVector.rgb, saturate(glow * 0.6 + tip) * near);
}

struct Targets {
    float4 colour : SV_Target0;
    float4 normal : SV_Target1;
    float4 depth : SV_Target2;
};

Targets psArc(ArcPixel input) {
    Targets output;
    output.colour = arcColour(input);
    output.normal = float4(normalize(input.viewNormal) * 0.5 + 0.5, 1.0);
    output.depth = float4(-input.viewPosition.z, 0.0, 0.0, 1.0);
    return output;
}

float4 psArcColour(ArcPixel input) : SV_Target0 {
    return arcColour(input);
}

technique Main {
    pass P0 {
        VertexShader = compile vs_3_0 vsArc();
        PixelShader = compile ps_3_0 psArc();
        CullMode = None;
        ZEnable = true;
        ZWriteEnable = true;
        AlphaBlendEnable = false;
    }
}

technique Single {
    pass P0 {
        VertexShader = compile vs_3_0 vsArc();
        PixelShader = compile ps_3_0 psArcColour();
        CullMode = None;
        ZEnable = true;
        ZWriteEnable = true;
        AlphaBlendEnable = false;
    }
}
