/*
 * Turns a beat number into material values, camera ids and a rotor angle through piecewise curves
 * that keep no state between calls. materialValues passes the beat through sweepBeat into
 * sweepCurve and adds swellCurve; rhythmAt measures the time since a stroke through strokeAge. The
 * branch chains test rising end beats, so each branch relies on the earlier tests having failed.
 */
#include "part54_script.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace VAREVOZAZ::EFFECT::part54 {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// 0 at x = 0 rising to 1 at x = 1 along half a cosine wave.
float raisedCosine(float x) {
    return 0.5f - 0.5f * std::cos(pi * x);
}

// Beats since the latest stroke of the bar for a handle delayed by that many twentieths; negative
// while its first stroke is still to come.
float strokeAge(float e, int delay) {
    // A delay of 4 shifts a handle by 0.2 beats, so its first stroke falls at 14.2.
    const float x = (e - 14.0f) - 0.05f * static_cast<float>(delay);
    if (x < 0.0f)
        return -1.0f;
    const float y = std::fmod(x, 8.0f);
    float latest = 0.0f;
    // The strokes ascend, so the last match is the latest one: at e = 19 without delay, y is 5,
    // latest 4.5 and the age 0.5.
    for (float stroke : {1.5f, 3.0f, 4.5f, 6.0f, 7.0f})
        if (stroke <= y)
            latest = stroke;
    return y - latest;
}

} // namespace

float sweepCurve(float v) {
    if (v <= 14.0f)
        return 0.0f;
    if (v < 18.0f)
        return raisedCosine((v - 14.0f) / 4.0f);
    if (v < 20.0f)
        return 1.0f + 0.125f * raisedCosine((v - 18.0f) / 2.0f);
    if (v < 24.0f)
        return 1.25f + 4.0f * raisedCosine((v - 20.0f) / 4.0f);
    if (v < 28.0f)
        return 5.25f + 4.0f * raisedCosine((v - 24.0f) / 4.0f);
    return 9.25f * (1.0f - (v - 28.0f) / 2.0f);
}

float swellCurve(float e) {
    if (e < 16.0f)
        return 0.0f;
    if (e < 24.0f)
        return raisedCosine((e - 16.0f) / 8.0f);
    // The swell cuts from nearly 1 to 0 here and comes back at a full 1 at beat 26, where the
    // cosine starts.
    if (e < 26.0f)
        return 0.0f;
    if (e < 40.0f)
        return 0.5f + 0.5f * std::cos(pi * (e - 26.0f) / 14.0f);
    return 0.0f;
}

float sweepBeat(float e) {
    return e < 30.0f ? e : e - 16.0f;
}

MaterialValues materialValues(float e) {
    if (e < 4.0f)
        return {e / 4.0f, 0.0f, 5.0f};
    if (e < 8.0f)
        return {(e - 4.0f) / 4.0f, 1.1f, 2.2f};
    if (e < 12.0f)
        return {1.0f, 7.0f, 1.0f + 13.0f * (e - 8.0f) / 4.0f};
    const float r = swellCurve(e);
    return {r, r, sweepCurve(sweepBeat(e))};
}

Rhythm rhythmAt(float e) {
    Rhythm rhythm{e > 14.0f, {}, 0.75f};
    if (!rhythm.written)
        return rhythm;
    constexpr std::array<int, rhythmHandleCount> delays{4, 2, 0, 1, 3, 5};
    for (std::size_t i = 0; i < delays.size(); ++i) {
        const float age = strokeAge(e, delays[i]);
        rhythm.values[i] = age < 0.0f ? 0.0f : 5.0f * (1.0f - std::clamp(2.0f * age, 0.0f, 1.0f));
        // Each pass overwrites the size, so the last handle, delayed by 5 twentieths, decides it.
        rhythm.paintSize = age < 0.0f ? 0.75f : 0.75f + age;
    }
    return rhythm;
}

float rotorAngle(float e) {
    const float d = e - 14.0f;
    float a = 0.0f;
    float b = 0.0f;
    if (e > 14.0f) {
        // b counts finished two-beat steps and a eases through the current one: at e = 17 they are
        // 1 and about 0.31.
        b = std::floor(d / 2.0f);
        a = std::pow(raisedCosine(std::fmod(d, 2.0f) / 2.0f), 1.7f);
    }
    const float lateSteps = (e - 42.0f) / 4.0f;
    // Both branches give 1 at beat 42, so the angle does not jump there; before 14 the negative g
    // multiplies a zero sum.
    const float g = e < 42.0f ? std::min(d / 16.0f, 1.0f) : 1.0f + lateSteps * lateSteps;
    return 1.25f * g * (a + b);
}

CameraIds cameraAt(float e) {
    // Each row holds until its end beat. The first three rows are the two-beat flashes; the beats
    // between them belong to other parts.
    struct Row {
        float endBeat;
        CameraIds names;
    };
    static constexpr Row rows[] = {
        {4.0f, {L"Camera02-node", L"Camera02-camera"}},  {8.0f, {L"Camera03-node", L"Camera03-camera"}},
        {14.0f, {L"Camera06-node", L"Camera06-camera"}}, {22.0f, {L"Camera01-node", L"Camera01-camera"}},
        {30.0f, {L"Camera04-node", L"Camera04-camera"}}, {38.0f, {L"Camera05-node", L"Camera05-camera"}},
    };
    for (const Row& row : rows)
        if (e < row.endBeat)
            return row.names;
    // No row covers beats from 38 on, so they fall through to here.
    return {L"Camera01-node", L"Camera01-camera"};
}

} // namespace VAREVOZAZ::EFFECT::part54
