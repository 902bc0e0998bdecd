// The glow chain at half size. "AlphaPass" keeps what the parts mark as glowing: their colour
// weighted by its alpha, and anything brighter than controlVector.x, with a soft knee of
// controlVector.z, scaled by controlVector.y and lifted off the floor controlVector.w. The two blur
// techniques soften it with their own fixed width, and "RadBlur" streaks it towards the centre:
// controlVector.x is the decay per sample, .y the strength, .z the step as a fraction of the way to
// the centre and .w the centre's height.

float4 controlVector = float4(0.9, 1.0, 0.035, 0.02);
Texture2D texScene;
Texture2D texBlur;
SamplerState sClamp { Filter = MIN_MAG_MIP_LINEAR; AddressU = Clamp; AddressV = Clamp; };

static const float glowWidth = 0.006;
static const float tapWeights[5] = {0.2270, 0.1945, 0.1216, 0.0541, 0.0162};

struct QuadVertex {
    float4 position : POSITION0;
    float4 texcoord : TEXCOORD0;
};

struct Quad {
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

Quad vsQuad(QuadVertex input) {
    Quad output;
    output.position = input.position;
    output.uv = input.texcoord.xy;
    return output;
}

float4 psAlpha(Quad input) : SV_Target0 {
    float4 colour = texScene.Sample(sClamp, input.uv);
    float brightness = max(max(colour.r, colour.g), colour.b);
    float overBright = smoothstep(controlVector.x - controlVector.z, controlVector.x + controlVector.z, brightness);
    float weight = max(saturate(colour.a), overBright);
    float3 glow = max(colour.rgb * weight * controlVector.y - controlVector.w, 0.0);
    return float4(glow, weight);
}

float4 blurAlong(float2 uv, float2 stepSize) {
    float4 sum = texScene.Sample(sClamp, uv) * tapWeights[0];
    for (int k = 1; k < 5; ++k) {
        sum += texScene.Sample(sClamp, uv + stepSize * k) * tapWeights[k];
        sum += texScene.Sample(sClamp, uv - stepSize * k) * tapWeights[k];
    }
    return sum;
}

float4 psHorizontal(Quad input) : SV_Target0 {
    return blurAlong(input.uv, float2(glowWidth * 9.0 / 16.0, 0.0));
}

float4 psVertical(Quad input) : SV_Target0 {
    return blurAlong(input.uv, float2(0.0, glowWidth));
}

float4 psRadial(Quad input) : SV_Target0 {
    float2 centre = float2(0.5, controlVector.w);
    float2 stepToCentre = (centre - input.uv) * controlVector.z;
    float2 uv = input.uv;
    float4 sum = 0;
    float decay = 1.0;
    float total = 0.0;
    for (int k = 0; k < 24; ++k) {
        sum += texBlur.Sample(sClamp, uv) * decay;
        total += decay;
        decay *= controlVector.x;
        uv += stepToCentre;
    }
    return sum / total * controlVector.y * 2.5;
}

technique AlphaPass {
    pass P0 {
        VertexShader = compile vs_3_0 vsQuad();
        PixelShader = compile ps_3_0 psAlpha();
        CullMode = None;
        ZEnable = false;
        ZWriteEnable = false;
        AlphaBlendEnable = false;
    }
}

technique BlurHorizontal {
    pass P0 {
        VertexShader = compile vs_3_0 vsQuad();
        PixelShader = compile ps_3_0 psHorizontal();
        CullMode = None;
        ZEnable = false;
        ZWriteEnable = false;
        AlphaBlendEnable = false;
    }
}

technique BlurVertical {
    pass P0 {
        VertexShader = compile vs_3_0 vsQuad();
        PixelShader = compile ps_3_0 psVertical();
        CullMode = None;
        ZEnable = false;
        ZWriteEnable = false;
        AlphaBlendEnable = false;
    }
}

technique RadBlur {
    pass P0 {
        VertexShader = compile vs_3_0 vsQuad();
        PixelShader = compile ps_3_0 psRadial();
        CullMode = None;
        ZEnable = false;
        ZWriteEnable = false;
        AlphaBlendEnable = false;
    }
}
