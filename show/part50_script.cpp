/*
 * Computes a frame's scripted values, main camera and grid time from the local beat alone.
 * part50Values sets the draw modes and text fades from e, then passes the later-running ep to
 * three helpers. The fields tul4, tulb4 and tulb10 keep their struct defaults.
 */
#include "part50_script.h"

#include "platform/result_check.h"

#include <cmath>

namespace VAREVOZAZ::EFFECT {

namespace {

float ramp(float x) {
    return clamp(x, 0.0f, 1.0f);
}

// The firing lines: both are revealed by a ramp without a lower bound and swept by an 8-beat saw.
void setFiring(Part50Values& v, float ep) {
    // u runs from 0 at ep = -4 to 1 at ep = 12, taking tul11 from -2 to 1; u2 reaches 0 at ep = 10
    // and 1 at ep = 22.
    const float u = std::fmin((ep + 4.0f) * 0.0625f, 1.0f);
    v.tul11 = 3.0f * u - 2.0f;
    v.tul8 = std::fmod(ep * 0.125f, 1.0f) * 0.55f - 0.4f;
    const float u2 = std::fmin((ep - 10.0f) / 12.0f, 1.0f);
    v.tulb11 = 2.0f * u2;
    v.tulb8 = (1.0f - std::fmod((ep + 3.75f) * 0.125f, 1.0f)) * 0.55f - 0.4f;
}

void setRamps(Part50Values& v, float ep) {
    for (int k = 0; k < part50RampCount; ++k) {
        const float x = ep - 0.9f * static_cast<float>(k);
        // Each material trails the one before by 0.9 beat: at ep = 8, material 0 has -3.5 and
        // material 1 about -4.01.
        v.ramp11[k] = ramp(x * 0.0625f) * 9.0f - 8.0f;
        v.ramp8[k] = std::fmod(x * 0.5f, 4.0f) * 0.25f * 5.0f - 4.0f;
    }
}

void setSlide(Part50Values& v, float ep) {
    if (ep < 8.0f) {
        const float s = ep * 0.125f;
        v.liru11 = 7.0f * s + 2.0f;
        v.liru8 = 0.68f - 3.459f * s;
        v.liru10 = -10.04f;
    } else {
        v.liru11 = -4.0f - 7.0f * (ep - 8.0f) * 0.125f;
        v.liru8 = 0.0f;
        v.liru10 = 10.04f;
    }
}

} // namespace

Part50Values part50Values(float e) {
    Part50Values v;
    v.textBarDrawMode = e < 32.0f ? 1 : 0;
    v.slideDrawMode = e < 16.0f ? 1 : 0;
    v.qesk7 = 1.0f - ramp((e - 32.0f) / 6.0f);
    v.dorn7 = 1.0f - ramp((e - 40.0f) / 6.0f);
    v.zor7 = 1.0f - ramp((e - 12.0f) * 0.125f);
    // The lines, ramps and slides run one beat behind the local beat.
    const float ep = e - 1.0f;
    setFiring(v, ep);
    setRamps(v, ep);
    setSlide(v, ep);
    return v;
}

CameraIds part50Camera(float e) {
    if (e < 8.0f)
        return {L"Camera11-node", L"Camera11-camera"};
    if (e < 26.0f)
        return {L"Camera08-node", L"Camera08-camera"};
    if (e < 32.0f)
        return {L"Camera10-node", L"Camera10-camera"};
    if (e < 48.0f)
        return {L"Camera07-node", L"Camera07-camera"};
    if (e < 56.0f)
        return {L"Camera09-node", L"Camera09-camera"};
    return {L"Camera07-node", L"Camera07-camera"};
}

float part50GridTime(float e) {
    // Time jumps back at the cut: e = 32 gives 7.125, just after it 1.125.
    const float g = e <= 32.0f ? e - 22.5f : e - 30.5f;
    return 0.75f * g;
}

} // namespace VAREVOZAZ::EFFECT
