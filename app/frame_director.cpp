/*
 * Renders a frame by passing textures from stage to stage: sceneTarget shrinks into halfTargets,
 * glowTarget into radialTargets, and composite samples the results together with the full-size
 * scene, depth and normals. renderFrame fixes the order, since each stage reads what an earlier
 * one wrote. The beat that readShowTime stores in frameContext selects the value of every
 * parameter track, so it must be set before the first evaluation.
 */
#include "demo_app.h"

#include "assets/shader_manager.h"
#include "director_script.h"
#include "effects/blur_utils.h"
#include "platform/random.h"
#include "platform/result_check.h"
#include "show/timeline.h"

// One frame of the show: the parts draw into the picture-sized targets, the scene is blurred and
// the glow streaked at half size, the bloom is built, and the composite writes the picture
// rectangle of the back buffer.

using VAREVOZAZ::ShaderManager;

namespace {

const D3DXVECTOR4 glowExtract(0.9f, 1.0f, 0.035f, 0.02f);
const D3DXVECTOR4 glowStreak(0.9f, 1.0f, 0.03f, 0.5f);
constexpr float sceneBlurWidth = 0.035f;
constexpr float radialGlowAmplitude = 1.0f;
constexpr float rgbShift = 0.6f;

// Tracks yield three components; the single-value ones carry theirs in x.
float evaluateX(SplineTrack& track, float beats) {
    D3DXVECTOR3 value;
    track.evaluate(&value, beats);
    return value.x;
}

} // namespace

// A failed clear does not abort the frame: the rest is still drawn and presented, and the message
// loop stops before asking for another.
void DemoApp::clearOrQuit(DWORD flags) {
    if (VAREVOZAZ::failed(device->Clear(0, nullptr, flags, D3DCOLOR_ARGB(0, 0, 0, 0), 1.0f, 0))) {
        lastError = L"Clear failed";
        quitRequestedFlag = true;
    }
}

void DemoApp::renderScene() {
    device->SetRenderTarget(0, sceneTarget.surface);
    // The parts update before the clear and outside the scene bracket; their drawing follows in
    // renderActive, between BeginScene and EndScene.
    timeline->updateActive(frameContext);
    device->SetDepthStencilSurface(pictureDepthStencil);
    clearOrQuit(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER);
    device->BeginScene();
    device->SetViewport(&targetViewport);
    timeline->renderActive(frameContext);
    device->EndScene();
}

// One pass of a post effect over the quad into a cleared target; the caller has set the parameters
// through the effect, which the technique's begin does not reset.
void DemoApp::drawPostPass(int effect, const char* technique, IDirect3DSurface9* target) {
    ShaderManager* shaders = ShaderManager::instance();
    // Setting render target 0 also resets the viewport to the full target, which is why the
    // half-size passes need no viewport of their own.
    device->SetRenderTarget(0, target);
    device->BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    UINT passes = 0;
    ID3DXEffect* fx = nullptr;
    shaders->beginTechnique(effect, technique, &passes, &fx);
    // Only pass 0 is drawn, whatever count the technique reports; composite is the one that loops
    // over all passes.
    shaders->beginPass(effect, 0);
    drawScreenQuad();
    shaders->endPass(effect);
    shaders->end(effect);
    device->EndScene();
}

void DemoApp::blurScene() {
    ID3DXEffect* blur = ShaderManager::instance()->getEffect(blurEffect);
    // The post passes clear colour only and use no depth. renderScene binds the picture-sized
    // depth surface again in the next frame.
    device->SetDepthStencilSurface(nullptr);
    // The copy also does the downsampling: a 1920×1080 scene becomes 960×540, filtered linearly.
    device->StretchRect(sceneTarget.surface, nullptr, halfTargets[0].surface, nullptr, D3DTEXF_LINEAR);
    blur->SetFloat("blurWidth", sceneBlurWidth);
    blur->SetTexture("texScene", halfTargets[0].texture);
    drawPostPass(blurEffect, "BlurHorizontal", halfTargets[1].surface);
    blur->SetFloat("blurWidth", sceneBlurWidth);
    blur->SetTexture("texScene", halfTargets[1].texture);
    // A texture cannot be sampled while it is the render target, hence the two alternating half
    // targets. The finished blur ends in halfTargets[0], which composite binds as "texBlurred".
    drawPostPass(blurEffect, "BlurVertical", halfTargets[0].surface);
}

void DemoApp::buildGlow() {
    ID3DXEffect* radial = ShaderManager::instance()->getEffect(radialEffect);
    device->StretchRect(glowTarget.surface, nullptr, radialTargets[1].surface, nullptr, D3DTEXF_LINEAR);
    radial->SetVector("controlVector", &glowExtract);
    radial->SetTexture("texScene", radialTargets[1].texture);
    drawPostPass(radialEffect, "AlphaPass", radialTargets[0].surface);
    // Each round goes from target 0 to 1 and back to 0, so the result lies in target 0 for any
    // number of rounds. RadBlur then reads target 0 and writes target 1, the one composite takes
    // as "texRadBlur".
    for (int round = 0; round < 2; ++round) {
        radial->SetTexture("texScene", radialTargets[0].texture);
        drawPostPass(radialEffect, "BlurHorizontal", radialTargets[1].surface);
        radial->SetTexture("texScene", radialTargets[1].texture);
        drawPostPass(radialEffect, "BlurVertical", radialTargets[0].surface);
    }
    radial->SetTexture("texBlur", radialTargets[0].texture);
    radial->SetVector("controlVector", &glowStreak);
    drawPostPass(radialEffect, "RadBlur", radialTargets[1].surface);
}

void DemoApp::composite(const D3DXVECTOR3& amplitude) {
    ShaderManager* shaders = ShaderManager::instance();
    const float beats = frameContext.beats;
    // The flash and depth-of-field tables count from the script's base beat, while the spline
    // tracks below take the absolute beat. With a base of 8, beat 20 reads the tables at 12 and
    // the tracks at 20.
    const float localBeat = beats - scriptBaseBeat;
    UINT passes = 0;
    ID3DXEffect* fx = nullptr;
    shaders->beginTechnique(postEffect, "PostProcess1", &passes, &fx);
    // Parameters are set before beginPass, so they take effect without a CommitChanges call.
    fx->SetTexture("texScene", sceneTarget.texture);
    fx->SetTexture("texBloom", bloom->bloomTexture());
    fx->SetTexture("texBlurred", halfTargets[0].texture);
    fx->SetTexture("texRadBlur", radialTargets[1].texture);
    fx->SetTexture("texNoise", noiseTexture);
    fx->SetTexture("texRandom", randomTexture);
    fx->SetTexture("texDepth", depthTarget.texture);
    fx->SetTexture("texNormal", normalTarget.texture);
    fx->SetFloat("radblurampl", radialGlowAmplitude);
    const D3DXVECTOR4 distort = flashVector(localBeat);
    fx->SetVector("distort", &distort);
    fx->SetFloat("dofpower", depthOfFieldPower(localBeat));
    fx->SetFloat("GlobalAmplitudeMul", amplitude.x);
    fx->SetFloat("GlobalAmplitudeAdd", amplitude.y);
    const float noiseAmpl = evaluateX(noiseAmplTrack, beats);
    const float reso = evaluateX(resoTrack, beats);
    fx->SetFloat("farDepth", evaluateX(farDepthTrack, beats));
    fx->SetFloat("resoAmpl", reso * 0.25f);
    fx->SetFloat("NoiseAmpl", noiseAmpl);
    fx->SetFloat("noiselimit", amplitude.z);
    fx->SetFloat("fTime", beats);
    fx->SetVector("controlVector", &tint);
    fx->SetFloat("rgbshiftaus", rgbShift);
    // Named locals fix the order of the two random draws, which constructor arguments would leave
    // unspecified. The offset changes every frame; a draw of 0.5 moves it by 0.25.
    const float r1 = static_cast<float>(VAREVOZAZ::randomUnit());
    const float r2 = static_cast<float>(VAREVOZAZ::randomUnit());
    const D3DXVECTOR4 trans(0.5f * r1, 0.5f * r2, 0.0f, 0.0f);
    fx->SetVector("trans", &trans);
    for (UINT pass = 0; pass < passes; ++pass) {
        shaders->beginPass(postEffect, pass);
        drawScreenQuad();
        shaders->endPass(postEffect);
    }
    shaders->end(postEffect);
}

HRESULT DemoApp::renderFrame() {
    // The clock and the music start with the first frame, so time spent loading does not count as
    // show time.
    if (frameCount == 0)
        startShow();
    readShowTime();
    D3DXVECTOR3 amplitude;
    amplitudeTrack.evaluate(&amplitude, frameContext.beats);
    renderScene();
    blurScene();
    buildGlow();
    bloom->render(0, sceneTarget.surface, evaluateX(bloomLimitTrack, frameContext.beats));
    device->SetRenderTarget(0, backBuffer);
    // The clear comes before the picture viewport is set because Clear is limited to the current
    // viewport; in the other order the borders around the picture would keep old pixels.
    clearOrQuit(D3DCLEAR_TARGET);
    device->SetViewport(&pictureViewport);
    device->BeginScene();
    composite(amplitude);
    device->EndScene();
    const HRESULT presented = device->Present(nullptr, nullptr, nullptr, nullptr);
    // Counted even when Present fails, so startShow is not run a second time.
    ++frameCount;
    return presented;
}
