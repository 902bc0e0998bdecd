/*
 * Computes the values that drive the bird scene from the local beat, without keeping state, so the
 * functions can be called in whatever order. The hit and slope tables feed lightGroupRaw, which
 * lightGroupBeatValue turns into the final light value. The trigger windows feed overlayTrigger,
 * whose result is the input of overlayEnvelope. The remaining functions are short formulas that
 * switch or saturate at fixed beats.
 */
#include "part53_script.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace VAREVOZAZ::EFFECT::part53 {

namespace {

constexpr float pi = 3.14159265358979f;

// Hits of the first half's pattern within a bar of 8 beats: each restarts the even groups' ramp.
constexpr float firstHalfHits[] = {0.0f, 1.5f, 3.0f, 4.5f, 6.0f, 7.0f};

// The second half's pattern in sixteenth beats: within each of the 16 steps the value rises with
// this slope (0: the step is silent, 0.5: a slow swell, 1: a sharp accent).
constexpr float secondHalfSlopes[16] = {0.0f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.5f, 0.5f,
                                        0.5f, 1.0f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 0.5f};

// A window of m during which a column's trigger runs from 0 upwards.
struct TriggerWindow {
    float from;
    float to;
    // Matters only where windows overlap, since m − from is 0 at the start: column 0 at m = 5
    // keeps the value 1 of the window from 4.
    bool includesFrom;
};

// Windows per column, k = −3 … 3; a later window overrides an earlier one where they overlap.
struct ColumnWindows {
    int count;
    TriggerWindow windows[4];
};
constexpr ColumnWindows columnWindows[7] = {
    {1, {{2.0f, 3.5f, true}}},                                                               // −3
    {1, {{2.5f, 4.0f, true}}},                                                               // −2
    {2, {{1.5f, 3.0f, true}, {3.0f, 4.5f, true}}},                                           // −1
    {4, {{0.0f, 1.5f, true}, {1.0f, 2.5f, true}, {4.0f, 5.5f, false}, {5.0f, 6.5f, false}}}, // 0
    {3, {{0.5f, 2.0f, true}, {4.5f, 6.0f, true}, {7.0f, 8.0f, true}}},                       // 1
    {1, {{6.5f, 8.0f, true}}},                                                               // 2
    {1, {{6.0f, 7.5f, true}}},                                                               // 3
};

bool inside(const TriggerWindow& window, float m) {
    const bool afterStart = window.includesFrom ? m >= window.from : m > window.from;
    return afterStart && m < window.to;
}

} // namespace

// The comparisons are strict, so a jump takes effect just after its beat. The jumps add up: past
// beat 63.75 they total −3, which gives 0.75 * (t − 2).
float animationSeconds(float e, float t) {
    float a = t + 1.0f;
    if (e > 32.0f)
        a += 3.5f;
    if (e > 48.0f)
        a += 2.5f;
    if (e > 56.0f)
        a -= 4.0f;
    if (e > 60.0f)
        a -= 3.5f;
    if (e > 62.0f)
        a += 0.5f;
    for (float cut : {63.0f, 63.25f, 63.55f, 63.75f})
        if (e > cut)
            a -= 0.5f;
    return 0.75f * a;
}

float lightGroupRaw(float e, int group) {
    if (e < 32.0f) {
        if (group % 2 != 0)
            return 1.0f;
        // Beats since the last hit: e = 10 gives m = 2, last hit 1.5 and the result 0.5.
        const float m = std::fmod(e, 8.0f);
        float lastHit = 0.0f;
        for (float hit : firstHalfHits)
            if (hit <= m)
                lastHit = hit;
        return m - lastHit;
    }
    if (e < 60.0f) {
        // Sixteen steps span four beats. e = 33.125 gives w = 4.5, so step 4 with slope 1, g = 0.5
        // and a result near 0.5; a silent step holds 0.789.
        const float w = std::fmod(4.0f * e, 16.0f);
        const int step = std::clamp(static_cast<int>(w), 0, 15);
        const float g = (w - static_cast<float>(step)) * secondHalfSlopes[step];
        return 0.789f - 0.579f * g;
    }
    return 0.789f - 0.579f * (e - 60.0f) / 2.0f;
}

float lightGroupBeatValue(float e, int group) {
    // The lift 1 − fadeIn sinks from 1 to 0.25 over 16 beats. At e = 0 the result is 0.03 for both
    // kinds of group; from beat 16 a raw 0 gives 3 * 0.25² * 0.01 = 0.001875.
    const float fadeIn = std::min(e * 0.0625f, 1.0f) * 0.75f;
    const float v = std::min(lightGroupRaw(e, group) + 1.0f - fadeIn, 1.0f);
    return 3.0f * v * v * 0.01f;
}

float overlayTrigger(int column, float m) {
    if (column < overlayFirstColumn || column > overlayLastColumn)
        return 0.0f;
    const ColumnWindows& windows = columnWindows[column - overlayFirstColumn];
    // The loop runs on after a match: at m = 1.25 column 0 is in the windows from 0 and from 1,
    // and the later one restarts the pulse at 0.25.
    float value = 0.0f;
    for (int i = 0; i < windows.count; ++i)
        if (inside(windows.windows[i], m))
            value = m - windows.windows[i].from;
    return value;
}

float overlayEnvelope(float trigger) {
    // Setting triggers above 1 back by 0.5 gives a second peak: 1.25 becomes 0.75 and yields about
    // 0.85, just as 0.75 does.
    float v = trigger;
    if (v > 1.0f)
        v -= 0.5f;
    if (v <= 0.0f || v >= 1.5f)
        return 0.0f;
    if (v < 0.5f)
        return std::pow(0.5f - 0.5f * std::cos(2.0f * pi * v), 0.2f);
    return 0.5f - 0.5f * std::cos(2.0f * pi * (0.5f * v + 0.25f));
}

int overlayBarCount(float e) {
    if (e < 44.0f)
        return 1;
    if (e < 48.0f)
        return 2;
    if (e < 52.0f)
        return 3;
    if (e < 56.0f)
        return 4;
    return 5;
}

float overlayBarWidth(float e) {
    if (e > 60.0f)
        return (e - 60.0f) * 0.1f * 0.5f + 1.0f;
    return std::min((e - 32.0f) / 16.0f + 0.5f, 1.0f);
}

float overlayAngle(float e) {
    return (e - 32.0f) * 0.03125f * -0.85f * pi / 2.0f;
}

float overlayStrength(float e) {
    return std::min((e - 32.0f) / 16.0f, 1.0f);
}

OtusValues otusValues(float e) {
    const float x = e + 40.0f;
    OtusValues values{};
    values.katkoCd7 = e * 0.125f;
    values.katkoCd9 = 2.0f;
    // The sine makes the value surge and slow every four beats, but its slope stays positive, so
    // it never runs backwards.
    values.katkoCd11 = 0.35f * (x + 0.35f * std::sin(x * pi / 2.0f));
    values.katkoCd10 = -20.0f;
    values.otusCd7 = std::fmod((e + 7.0f) * 0.125f, 4.0f) * 0.25f * 3.0f + 1.0f;
    values.otusCd9 = 4.0f;
    return values;
}

// overlayTrigger indexes the table with column − overlayFirstColumn, so changing the column range
// needs matching rows.
static_assert(std::size(columnWindows) == overlayLastColumn - overlayFirstColumn + 1);

} // namespace VAREVOZAZ::EFFECT::part53
