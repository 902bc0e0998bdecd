#include "demo_app.h"

#include "assets/shader_manager.h"
#include "director_script.h"
#include "effects/blur_utils.h"
#include "show/part50.h"
#include "show/part51.h"
#include "show/part52.h"
#include "show/part53.h"
#include "show/part54.h"
#include "show/part55.h"
#include "show/show_schedule.h"

// Start-up steps after the targets: the bloom, the timeline with its schedule, and the post
// script's tracks and effects.

using VAREVOZAZ::ShaderManager;

int DemoApp::createBloom() {
    bloom = new VAREVOZAZ::BlurUtils();
    // Without its effect the bloom draws nothing; the show goes on without it.
    bloom->init(device, pictureWidth, pictureHeight);
    loadingStep();
    return started;
}

namespace {

// Adding runs the part's init; the timeline owns the part either way.
template <class Part>
bool addPart(VAREVOZAZ::EFFECT::Timeline& timeline) {
    bool ok = false;
    timeline.add(new Part, ok);
    return ok;
}

} // namespace

// The parts join the timeline in show order before its schedule, whose spans name them by index. The
// first part that fails to initialise ends the start-up; the later ones are never made.
int DemoApp::createTimeline() {
    using namespace VAREVOZAZ::EFFECT;
    timeline = new Timeline(static_cast<int>(presentParameters.BackBufferWidth),
                            static_cast<int>(presentParameters.BackBufferHeight), aspect, device, bpm);
    if (!addPart<Part50>(*timeline) || !addPart<Part51>(*timeline) || !addPart<Part52>(*timeline) ||
        !addPart<Part53>(*timeline) || !addPart<Part54>(*timeline) || !addPart<Part55>(*timeline))
        return resourceFailed;
    addShowSchedule(*timeline, scriptBaseBeat);
    return started;
}

int DemoApp::loadPostEffects() {
    buildFarDepthTrack(farDepthTrack);
    buildResoTrack(resoTrack);
    ShaderManager* shaders = ShaderManager::instance();
    postEffect = shaders->load(L"BrightPass_fx");
    blurEffect = shaders->load(L"g_shader3_blur4.fx");
    if (postEffect == -1 || blurEffect == -1) {
        lastError = L"shader error";
        return shaderFailed;
    }
    loadingStep();
    radialEffect = shaders->load(L"g_shader_radblur_alphapass.fx");
    if (radialEffect == -1)
        return deviceFailed;
    loadingStep();
    buildNoiseAmplTrack(noiseAmplTrack);
    buildAmplitudeTrack(amplitudeTrack);
    buildBloomLimitTrack(bloomLimitTrack);
    return started;
}
