// Separable blur of the scene at half size: thirteen Gaussian taps spread over "blurWidth" (a fraction
// of the picture) either side. The composite mixes the result in for depth of field.

float blurWidth = 0.035;
Texture2D texScene;
SamplerState sScene { Filter = MIN_MAG_MIP_LINEAR; AddressU = Clamp; AddressV = Clamp; };

static const float tapWeights[7] = {0.1770, 0.1557, 0.1060, 0.0558, 0.0227, 0.0072, 0.0018};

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

float4 blurAlong(float2 uv, float2 direction) {
    float2 stepSize = direction * (blurWidth / 6.0);
    float4 sum = texScene.Sample(sScene, uv) * tapWeights[0];
    float total = tapWeights[0];
    for (int k = 1; k < 7; ++k) {
        sum += texScene.Sample(sScene, uv + stepSize * k) * tapWeights[k];
        sum += texScene.Sample(sScene, uv - stepSize * k) * tapWeights[k];
        total += 2.0 * tapWeights[k];
    }
    return sum / total;
}

float4 psHorizontal(Quad input) : SV_Target0 {
    // Widths are fractions of the height, so the blur stays round on a 16:9 picture.
    return blurAlong(input.uv, float2(9.0 / 16.0, 0.0));
}

float4 psVertical(Quad input) : SV_Target0 {
    return blurAlong(input.uv, float2(0.0, 1.0));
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
