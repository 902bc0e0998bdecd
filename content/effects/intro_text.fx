// The title. "cc7" is its light (0 hides it, above 1 it burns white), "cc5" cuts the letters into that
// many bright bands per unit of height (0: solid), and "cc4" moves the bands in units per second
// (negative: downwards). Faces turned to the eye are brightest; the edges glow.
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
float cc7 = 1.0;
float cc5 = 0.0;
float cc4 = 0.0;
float4 explcolor = float4(1.0, 0.93, 0.85, 1.0);

struct TextVertex {
    float3 position : POSITION0;
    float3 normal : NORMAL0;
};

struct TextPixel {
    float4 position : SV_Position;
    float3 viewNormal : TEXCOORD0;
    float3 viewPosition : TEXCOORD1;
    float height : TEXCOORD2;
};

TextPixel vsText(TextVertex input) {
    TextPixel output;
    float4 world = mul(float4(input.position, 1.0), World);
    float4 view = mul(world, View);
    output.position = mul(view, Projection);
    output.viewNormal = mul(mul(input.normal, (float3x3)World), (float3x3)View);
    output.viewPosition = view.xyz;
    output.height = input.position.y;
    return output;
}

float bands(float height) {
    if (cc5 <= 0.0)
        return 1.0;
    float phase = frac(height * cc5 + time * cc4);
    return lerp(0.12, 1.0, smoothstep(0.3, 0.4, phase) * (1.0 - smoothstep(0.8, 0.9, phase)));
}

float4 textColour(TextPixel input) {
    clip(cc7 - 0.001);
    float3 n = normalize(input.viewNormal);
    float facing = saturate(abs(dot(n, normalize(-input.viewPosition))));
    float light = cc7 * bands(input.height) * (0.45 + 0.55 * facing);
    float3 colour = explcolor.rgb * light + (1.0 - facing) * explcolor.rgb * 0.3 * cc7;
    return float4(colour + controlVector.rgb, saturate(light * 0.45));
}

struct Targets {
    float4 colour : SV_Target0;
    float4 normal : SV_Target1;
    float4 depth : SV_Target2;
};

Targets psText(TextPixel input) {
    Targets output;
    output.colour = textColour(input);
    output.normal = float4(normalize(input.viewNormal) * 0.5 + 0.5, 1.0);
    output.depth = float4(-input.viewPosition.z, 0.0, 0.0, 1.0);
    return output;
}

float4 psTextColour(TextPixel input) : SV_Target0 {
    return textColour(input);
}

technique Main {
    pass P0 {
        VertexShader = compile vs_3_0 vsText();
        PixelShader = compile ps_3_0 psText();
        CullMode = None;
        ZEnable = true;
        ZWriteEnable = true;
        AlphaBlendEnable = false;
    }
}

technique Single {
    pass P0 {
        VertexShader = compile vs_3_0 vsText();
        PixelShader = compile ps_3_0 psTextColour();
        CullMode = None;
        ZEnable = true;
        ZWriteEnable = true;
        AlphaBlendEnable = false;
    }
}
