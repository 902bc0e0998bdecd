#include "demo_app.h"

#include "assets/shader_manager.h"
#include "director_script.h"
#include "effects/blur_utils.h"
#include "show/show_schedule.h"

// Start-up steps after the targets: the bloom, the timeline with its schedule, and the post
// script's tracks and effects.

using VAREVOZAZ::ShaderManager;

int DemoApp::createBloom() {
    bloom = new VAREVOZAZ::BlurUtils();
    // Without its effect the bloom draws nothing; the show goes on without it.
    bloom->init(device, pictureWidth, pictureHeight);
    loadingStep();
    return 0;
}

// The parts join the timeline before its schedule, whose spans name them by index. Until the six
// parts exist the timeline stays empty without a schedule, and every frame composites cleared targets.
int DemoApp::createTimeline() {
    timeline = new VAREVOZAZ::EFFECT::Timeline(static_cast<int>(presentParameters.BackBufferWidth),
                                               static_cast<int>(presentParameters.BackBufferHeight), aspect,
                                               device, bpm);
    if (timeline->size() == VAREVOZAZ::EFFECT::partCount)
        VAREVOZAZ::EFFECT::addShowSchedule(*timeline, scriptBaseBeat);
    return 0;
}

int DemoApp::loadPostEffects() {
    buildFarDepthTrack(farDepthTrack);
    buildResoTrack(resoTrack);
    ShaderManager* shaders = ShaderManager::instance();
    postEffect = shaders->load(L"BrightPass_fx");
    blurEffect = shaders->load(L"g_shader3_blur4.fx");
    if (postEffect == -1 || blurEffect == -1) {
        lastError = L"shader error";
        return 5;
    }
    loadingStep();
    radialEffect = shaders->load(L"g_shader_radblur_alphapass.fx");
    if (radialEffect == -1)
        return 1;
    loadingStep();
    buildNoiseAmplTrack(noiseAmplTrack);
    buildAmplitudeTrack(amplitudeTrack);
    buildBloomLimitTrack(bloomLimitTrack);
    return 0;
}
