/*
 * Turns the local beat into the scene's material values, camera choice, shake and scale. The
 * functions keep no state, so they can be called in any order and for any frame. From beat 64
 * pulse hands over to bounce, restarting it at beat 80.
 */
#include "part51_script.h"

#include "platform/result_check.h"

#include <cmath>

namespace VAREVOZAZ::EFFECT::part51 {

namespace {

constexpr float pi = 3.14159265358979f;

} // namespace

float bounce(float e, float b) {
    const float s = (e - b) * 0.85f;
    const float a = s < 1.0f ? 1.0f - (1.0f - s) * (1.0f - s) : 1.0f;
    const float d = s - 1.0f;
    const float wave = 0.5f * std::cos(2.0f * pi * std::fmax(d, 0.0f)) - 0.5f;
    // The clamp keeps the base of the power below from going negative, which would give NaN while
    // s is under 1.
    const float w = clamp(0.2f * d, 0.0f, 1.0f);
    return 1.0f - (a + 0.2f * wave * (1.0f - std::pow(w, 0.2f)));
}

float pulse(float e) {
    // Needs e of at least 0: fmod keeps the sign, and the power of a negative base is NaN. Beat 2
    // gives 0.7^0.7, about 0.78.
    if (e < 48.0f)
        return std::pow(0.35f * std::fmod(e, 4.0f), 0.7f);
    if (e < 60.0f)
        return clamp((e - 48.0f) * 0.0625f, 0.0f, 1.0f);
    if (e < 62.0f)
        return clamp((e - 60.0f) * 0.5f * 0.25f + 0.5f, 0.0f, 1.0f);
    if (e < 64.0f)
        return clamp((e - 62.0f) * 0.25f, 0.0f, 1.0f);
    return bounce(e, e < 80.0f ? 64.0f : 80.0f);
}

float ramp(float e) {
    if (e >= 88.0f)
        return -2.5f * (1.0f - clamp((e - 88.0f) * 0.0625f, 0.0f, 1.0f));
    if (e >= 64.0f)
        return -2.5f;
    // Spans start part of the way down: beat 0 gives x = 4 and −0.625, beat 16 gives x = 6 and
    // −0.9375. The floor of −2.5 is reached at beats 12, 26, 42 and 58.
    const float x = e < 16.0f ? e + 4.0f : e < 32.0f ? e - 10.0f : e < 48.0f ? e - 26.0f : e - 42.0f;
    return -2.5f * clamp(x / 16.0f, 0.0f, 1.0f);
}

float disc(float e) {
    if (34.0f < e && e < 80.0f)
        return (e - 34.0f) * 0.25f - 2.0f;
    if (80.0f < e && e < 96.0f)
        return 3.0f - (e - 72.0f) * 0.25f;
    return -2.0f;
}

float animationOffsetSeconds(float e) {
    return 80.0f <= e && e < 96.0f ? 1.0f : 0.0f;
}

CameraIds cameraAt(float e) {
    if (e < 0.0f || e >= 128.0f)
        return {nullptr, nullptr};
    if (e < 16.0f)
        return {L"Camera01-node", L"Camera01-camera"};
    if (e < 32.0f || (48.0f <= e && e < 64.0f))
        return {L"Camera03-node", L"Camera03-camera"};
    if (e < 48.0f)
        return {L"Camera05-node", L"Camera05-camera"};
    return {L"Camera04-node", L"Camera04-camera"};
}

float shakeAmount(float e) {
    if (e < 76.0f)
        return 0.0f;
    // Beat 80 gives 2 × 1.8 × 0.125 = 0.45, fading to about 0.34 just before beat 82, where it
    // drops to about 0.08.
    const float amplitude = 80.0f <= e && e < 82.0f ? (1.0f - (e - 82.0f) * 0.5f) * 4.0f * 0.45f : 0.45f;
    return clamp((e - 76.0f) * 0.03125f, 0.0f, 1.0f) * amplitude;
}

float ribbonScale(float e) {
    return 1.5f - 0.5f * std::cos(pi * clamp((e - 64.0f) * 0.0625f, 0.0f, 1.0f));
}

Turn meshTurn(float e) {
    if (e <= 32.0f)
        return {0.0f, 0.0f};
    return {(e - 32.0f) * 0.125f, (e - 32.0f) * 0.025f};
}

} // namespace VAREVOZAZ::EFFECT::part51
