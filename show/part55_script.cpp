/*
 * Turns the local beat into animation time, material values and camera ids. Nothing is stored
 * between calls, so jumping to any beat gives the same result as playing up to it. The branches
 * test rising beat limits, so each one relies on those above it having returned. part55Params
 * gathers the curves and scales the arc ones from their unit ranges to material values.
 */
#include "part55_script.h"

#include "platform/result_check.h"

#include <cmath>

namespace VAREVOZAZ::EFFECT {

namespace {

constexpr float twoPi = 6.2831855f;
constexpr float pi = 3.1415927f;

float unit(float x) {
    return clamp(x, 0.0f, 1.0f);
}

// A raised-cosine bump over c in [0, 1].
float bump(float c) {
    return 0.5f - 0.5f * std::cos(twoPi * unit(c));
}

// The text's swell: 85 % of a raised-cosine bump, so it ends part-way down.
float swell(float c) {
    // Reaches 1 at c of about 0.588 and ends near 0.206 when c is 1.
    return 0.5f - 0.5f * std::cos(twoPi * 0.85f * unit(c));
}

float textLevel(float e) {
    if (e < 32.0f)
        return 0.0f;
    if (e < 35.0f)
        return 0.55f + 1.05f * unit((e - 32.0f) / 3.0f);
    if (e < 38.0f)
        return 4.25f;
    // The three swells dip below 1.9 to 1.25, 0.925 and 0.6 at their deepest.
    if (e < 43.0f)
        return 1.9f - 1.3f * 0.5f * swell((e - 38.0f) / 5.0f);
    if (e < 48.0f)
        return 1.9f - 1.3f * 0.75f * swell((e - 43.0f) / 5.0f);
    if (e < 60.0f)
        return 1.9f - 1.3f * swell((e - 48.0f) / 12.0f);
    if (e < 64.0f) {
        // Sixteen dips, one per quarter beat, deepening over the first two beats; 1.6320605 is the
        // level the swell above ends at.
        const float q = unit((e - 60.0f) / 2.0f);
        return 1.6320605f - 0.35f * q * (1.0f - std::fmod(4.0f * (e - 60.0f), 1.0f));
    }
    return 0.0f;
}

float textBands(float e) {
    if (e < 35.0f || e >= 64.0f)
        return 0.0f;
    return e < 38.0f ? 4.3f : 17.0f;
}

} // namespace

float part55AnimationSeconds(float e, float t, float bpm) {
    if (e <= 48.0f)
        return t;
    // At e = 64 this gives beat 48 + 0.97 × 16 = 63.52, converted to seconds.
    return (48.0f + 0.97f * (e - 48.0f)) * 60.0f / bpm;
}

float part55ArcReveal(float e) {
    if (e < 30.0f)
        return unit((e - 4.0f) / 16.0f);
    if (e < 32.0f)
        return 1.0f - unit((e - 30.0f) / 2.0f);
    // Starts at 0.25 on beat 32, not at 0, and is full at 44.
    return unit((e - 28.0f) / 16.0f);
}

float part55ArcPulse(float e) {
    if (e < 12.0f)
        return 0.6f * bump(e / 12.0f);
    // From 12 to 14 the clamp holds the bump at 0.
    if (e < 24.0f)
        return 0.7f * bump((e - 14.0f) / 10.0f);
    if (e < 32.0f)
        return 0.9f * (0.5f - 0.5f * std::cos(pi * unit((e - 24.0f) / 8.0f)));
    return 1.0f;
}

float part55SideReveal(float e) {
    return unit((e - 4.0f) / 24.0f);
}

float part55ArcTurn(float e) {
    if (e < 48.0f)
        return unit(e / 48.0f);
    // Falls from 1 through 0 at beat 56 to −1 at 64, so the outer offset goes from 55 to 115.
    return 1.0f - 2.0f * unit((e - 48.0f) / 16.0f);
}

Part55Params part55Params(float e) {
    Part55Params p{};
    p.outerArcGlow = 8.5f * part55ArcReveal(e) - 8.0f;
    p.innerArcGlow = 9.0f - 7.0f * part55ArcPulse(e);
    p.sideArcGlow = 8.5f * part55SideReveal(e) - 8.0f;
    const float j = part55ArcTurn(e);
    p.outerArcOffset = 85.0f - 30.0f * j;
    p.innerArcOffset = 58.0f - 20.0f * j;
    p.textLevel = textLevel(e);
    p.textBands = textBands(e);
    p.textDrift = e < 48.0f ? -2.1f : -0.8f;
    return p;
}

CameraIds part55Camera(float e) {
    if (e < 32.0f)
        return {L"Camera01-node", L"Camera01-camera"};
    if (e < 48.0f)
        return {L"Camera02-node", L"Camera02-camera"};
    if (e < 64.0f)
        return {L"Camera04-node", L"Camera04-camera"};
    return {nullptr, nullptr};
}

} // namespace VAREVOZAZ::EFFECT
