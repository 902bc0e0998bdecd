// The final composite: scene, bloom, blur, radial glow, noise and depth of field.
Texture2D texScene;
Texture2D texBloom;
Texture2D texBlurred;
Texture2D texRadBlur;
Texture2D texNoise;
Texture2D texRandom;
Texture2D texDepth;
Texture2D texNormal;
float radblurampl;
float4 distort;
float dofpower;
float GlobalAmplitudeMul;
float GlobalAmplitudeAdd;
float farDepth;
float resoAmpl;
float NoiseAmpl;
float noiselimit;
float fTime;
float4 controlVector;
float rgbshiftaus;
float4 trans;
SamplerState sLinear { Filter = MIN_MAG_MIP_LINEAR; AddressU = Clamp; AddressV = Clamp; };
SamplerState sWrap { Filter = MIN_MAG_MIP_LINEAR; AddressU = Wrap; AddressV = Wrap; };

struct Quad {
    float4 pos : SV_Position;
    float2 uv : TEXCOORD0;
};

Quad vsQuad(float4 pos : POSITION, float4 uv : TEXCOORD0) {
    Quad o;
    o.pos = pos;
    o.uv = uv.xy;
    return o;
}

float4 psComposite(Quad i) : SV_Target0 {
    float amplitude = GlobalAmplitudeMul + GlobalAmplitudeAdd;
    float2 wobble = (texRandom.Sample(sWrap, i.uv * 4 + trans.xy).rg - 0.5) * distort.w * amplitude;
    float2 uv = i.uv + wobble;
    float depth = texDepth.Sample(sLinear, uv).r * farDepth;
    float focus = saturate(abs(depth - distort.y) / distort.z * dofpower);
    float3 sharp = texScene.Sample(sLinear, uv).rgb;
    float3 shifted = float3(texScene.Sample(sLinear, uv + float2(rgbshiftaus * 0.002, 0)).r, sharp.g,
                            texScene.Sample(sLinear, uv - float2(rgbshiftaus * 0.002, 0)).b);
    float3 colour = lerp(shifted, texBlurred.Sample(sLinear, uv).rgb, focus);
    colour += texBloom.Sample(sLinear, uv).rgb + texRadBlur.Sample(sLinear, uv).rgb * radblurampl;
    float grain = texNoise.Sample(sWrap, uv * 3 + fTime).r;
    colour += (grain - 0.5) * NoiseAmpl * noiselimit;
    colour += texNormal.Sample(sLinear, uv).rgb * resoAmpl + controlVector.rgb;
    return float4(colour * amplitude, 1);
}

technique PostProcess1 {
    pass P0 { VertexShader = compile vs_3_0 vsQuad(); PixelShader = compile ps_3_0 psComposite();
              ZEnable = false; CullMode = None; AlphaBlendEnable = false; }
}
