/*
 * Turns the beat into post-processing values in two ways. The build functions fill spline tracks
 * with keys, which the frame director evaluates at the absolute beat. The flash and depth-of-field
 * functions are plain table lookups and take the local beat, which is the absolute beat minus the
 * script's base beat of 8. A time in a key table and the same number in a window table are
 * therefore 8 beats apart in the show.
 */
#include "director_script.h"

#include <cstddef>

namespace {

// For the amplitude track x, y and z reach the composite as GlobalAmplitudeMul, GlobalAmplitudeAdd
// and noiselimit; the other tracks use x alone.
struct TrackKey {
    float time, x, y, z;
};

// Beats with two keys jump; the eased segment after a jump is the accent's return.
constexpr TrackKey amplitudeOpening[] = {
    {0, 0, 0, 0.17f},       {8, 0, 0, 0.17f},           {16, 1, 0, 0.07f},        {39, 1, 0, 0.07f},
    {40, 1, 0.5f, 0.57f},   {41, 1, 0, 0.07f},          {55, 1, 0, 0.07f},        {56, 1, 0.5f, 0.67f},
    {58, 1, 0, 0.07f},      {70, 1, 0, 0.07f},          {72, 1, 1, 0.27f},        {73, 1, 0, 0.07f},
    {86, 1, 0, 0.07f},      {88, 1, 0.05f, 0.37f},      {92, 1, 0, 0.07f},        {104, 1, 0, 0.07f},
    {104, 1, 0.45f, 0.47f}, {105, 1, 0, 0.07f},         {120, 1, 0, 0.07f},       {120, 1, 0.25f, 0.37f},
    {121, 1, 0, 0.07f},     {128, 1, 0, 0.07f},         {128, 1, 0.25f, 0.37f},   {129, 1, 0, 0.07f},
    {136, 1, 0, 0.07f},     {136, 1, 0.3f, 0.07f},      {136.25f, 1, 0, 0.27f},   {136.5f, 1, 0, 0.07f},
    {139, 1, 0, 0.07f},     {139.25f, 1, 0.05f, 0.27f}, {139.5f, 1, 0, 0.07f},    {160, 1, 0, 0.07f},
    {160, 1, 0.4f, 0.37f},  {160.5f, 1, 0, 0.07f},      {164, 1, 0, 0.07f},       {164, 1, 0.4f, 0.37f},
    {164.5f, 1, 0, 0.07f},  {165.5f, 1, 0, 0.07f},      {165.5f, 1, 0.3f, 0.37f}, {166, 1, 0, 0.07f},
    {166, 1, 0, 0.07f},     {168, 1, 1, 0.37f},         {171, 1, 0, 0.07f},       {184, 1, 0, 0.07f},
    {184, 1, 0.5f, 0.47f},  {185, 1, 0, 0.07f},         {198.5f, 1, 0, 0.07f},    {198.5f, 1, 0, 0.57f},
    {199, 1, 0, 0.47f},     {199.25f, 1, 0, 0.07f},
};

// At 256 the list steps back in time: evaluation follows list order, so the later 256 keys only
// take effect once the walk has passed 257.
constexpr TrackKey amplitudeClosing[] = {
    {216, 1, 0, 0.07f},        {216, 1, 0.3f, 0.47f},    {216.75f, 1, 0, 0.07f}, {230, 1, 0, 0.07f},
    {230, 1, 0, 0.77f},        {230.5f, 1, 0, 0.07f},    {231, 1, 0, 0.07f},     {232, 1, 0.5f, 0.07f},
    {232, 1, 1, 0.37f},        {234, 1, 0, 0.07f},       {240, 1, 0, 0.07f},     {240, 1, 0.4f, 0.27f},
    {241, 1, 0, 0.07f},        {248, 1, 0, 0.07f},       {248, 1, 0.4f, 0.27f},  {249, 1, 0, 0.07f},
    {256, 1, 0, 0.07f},        {256, 1, 0.4f, 0.27f},    {257, 1, 0, 0.07f},     {256, 1, 0, 0.07f},
    {256, 1, 0, 0.27f},        {256.5f, 1, 0, 0.07f},    {257.5f, 1, 0, 0.07f},  {257.5f, 1, 0.1f, 0.37f},
    {258, 1, 0, 0.07f},        {259, 1, 0, 0.07f},       {259, 1, 0.15f, 0.47f}, {259.5f, 1, 0, 0.07f},
    {260.5f, 1, 0, 0.07f},     {260.5f, 1, 0.2f, 0.57f}, {261, 1, 0, 0.07f},     {262, 1, 0, 0.07f},
    {262.5f, 1, 0.25f, 0.67f}, {263, 1, 0.6f, 0.07f},    {263, 1, 0, 0.07f},     {263.5f, 1, 0.35f, 0.67f},
    {264, 1, 0.6f, 0.07f},     {266, 1, 0, 0.07f},       {295, 1, 0, 0.07f},     {296, 1, 0.75f, 0.37f},
    {297, 1, 0, 0.07f},        {312, 1, 0, 0.07f},       {312, 1, 0.35f, 0.37f}, {312.5f, 1, 0, 0.07f},
    {320, 1, 0, 0.07f},        {320, 1, 0.35f, 0.67f},   {321, 1, 0, 0.07f},     {327, 1, 0, 0.07f},
    {328, 1, 0.65f, 0.67f},    {328, 1, 1, 0.47f},       {330, 1, 0, 0.07f},     {352, 1, 0, 0.07f},
    {352, 1, 0, 0.87f},        {353, 1, 0, 0.07f},       {360, 1, 0, 0.07f},     {360, 1, 0, 0.57f},
    {361, 1, 0, 0.07f},        {418, 1, 0, 0.07f},       {426, 0, 0, 0.07f},
};

constexpr float amplitudeHandle = 0.2f;

void addKey(SplineTrack& track, const TrackKey& key, float handle) {
    const float zero = 0.0f;
    track.addKey(key.time, key.x, key.y, key.z, handle, zero, zero);
}

// The array is taken by reference so that its length is deduced, and keys can be added to a table
// without touching a count. Keys go in exactly in list order, which matters because some share a
// time or step back.
template <std::size_t count>
void addKeys(SplineTrack& track, const TrackKey (&keys)[count], float handle) {
    for (const TrackKey& key : keys)
        addKey(track, key, handle);
}

// Two keys with a zero handle. The values need not be equal: the far depth goes from 140 at beat 0
// to 500 at beat 1000.
void buildFlatTrack(SplineTrack& track, TrackKey first, TrackKey last) {
    addKey(track, first, 0.0f);
    addKey(track, last, 0.0f);
    track.finish();
}

// The drum run of beats 200 to 215.5: an accent on every beat, a smaller one on every second.
void addDrumRun(SplineTrack& track) {
    // Eight rounds of two beats with six keys each make 48 keys. The first round starts at 200 and
    // the last at 214, so its final key lies at 215.5, just before the closing list begins at 216.
    for (int j = 0; j < 8; ++j) {
        const float b = 200.0f + 2.0f * static_cast<float>(j);
        const TrackKey run[] = {
            {b, 1, 0, 0.07f},        {b, 1, 0.3f, 0.07f},         {b + 0.5f, 1, 0, 0.07f},
            {b + 1.0f, 1, 0, 0.07f}, {b + 1.0f, 1, 0.15f, 0.27f}, {b + 1.5f, 1, 0, 0.07f},
        };
        addKeys(track, run, amplitudeHandle);
    }
}

// Times are local beats, with start included and end excluded. The origin is kept apart from the
// start because f need not begin at 1: the entry at 240 has its origin at 240.5, so there f runs
// from 2 down towards 1 and y from -24 towards -7.
struct FlashWindow {
    float start, end;
    float origin; // f = 1 − (t − origin) / length
    float length;
    float z, w;
};

// The windows do not overlap, so at most one matches a given beat and the order of the entries
// does not affect the result.
constexpr FlashWindow flashWindows[] = {
    {48, 48.25f, 48, 0.25f, 5.3f, 0.075f},     {76, 76.5f, 76, 0.5f, 2.3f, 0.075f},
    {92, 92.5f, 92, 0.5f, 2.3f, 0.075f},       {124, 124.5f, 124, 0.5f, 2.3f, 0.075f},
    {126, 126.5f, 126, 0.5f, 2.3f, 0.075f},    {144, 144.5f, 144, 0.5f, 2.3f, 0.075f},
    {190.5f, 191, 190.5f, 0.5f, 3.2f, 0.075f}, {240, 240.5f, 240.5f, 0.5f, 2.7f, 0.075f},
    {292, 293, 292, 1, 2.7f, 0.075f},          {317, 317.5f, 317, 0.5f, 6.7f, 0.075f},
    {319, 320, 319, 1, 2.7f, 0.075f},          {344, 344.5f, 344, 0.5f, 1.7f, 0.025f},
    {352, 352.75f, 352, 0.75f, 6.7f, 0.01f},
};

// The end is excluded, so a shared boundary belongs to the later entry: beat 64 gives 0.8, not
// 0.4.
struct PowerWindow {
    float start, end, power;
};

// The alternation between 208 and 224 follows the parts that play there.
constexpr PowerWindow steadyPowers[] = {
    {24, 64, 0.4f},   {64, 160, 0.8f},  {160, 210, 0.6f}, {210, 212, 0.8f},
    {212, 214, 0.6f}, {214, 216, 0.8f}, {216, 218, 0.6f}, {218, 220, 0.8f},
    {220, 224, 0.6f}, {224, 256, 0.8f}, {256, 296, 0.4f}, {300, 320, 0.8f},
};

} // namespace

void buildFarDepthTrack(SplineTrack& track) {
    buildFlatTrack(track, {0, 140, 0, 0}, {1000, 500, 0, 0});
}

void buildResoTrack(SplineTrack& track) {
    buildFlatTrack(track, {0, 0, 0, 0}, {128, 0, 0, 0});
}

void buildNoiseAmplTrack(SplineTrack& track) {
    buildFlatTrack(track, {0, 1, 0, 0}, {1000, 1, 0, 0});
}

void buildBloomLimitTrack(SplineTrack& track) {
    buildFlatTrack(track, {0, 0.9f, 0, 0}, {108, 0.9f, 0, 0});
}

// The three groups must be added in this order, since evaluation follows the list and not the key
// times. Finish comes once, after the last key.
void buildAmplitudeTrack(SplineTrack& track) {
    addKeys(track, amplitudeOpening, amplitudeHandle);
    addDrumRun(track);
    addKeys(track, amplitudeClosing, amplitudeHandle);
    track.finish();
}

D3DXVECTOR4 flashVector(float localBeat) {
    // The resting value between flashes; y = 10 is also what a flash returns to when f reaches 0.
    D3DXVECTOR4 vector(0.0f, 10.0f, 3.2f, 0.075f);
    for (const FlashWindow& window : flashWindows) {
        if (localBeat < window.start || localBeat >= window.end)
            continue;
        const float f = 1.0f - (localBeat - window.origin) / window.length;
        // With f = 1 the flash starts at y = -7 and climbs back in a straight line. At local beat
        // 48.125 the first window gives f = 1 - 0.125 / 0.25 = 0.5 and y = 10 - 8.5 = 1.5.
        vector.y = 10.0f - 17.0f * f;
        vector.z = window.z;
        vector.w = window.w;
        break;
    }
    return vector;
}

// Two ramps are computed and the rest comes from the table. The ramps are tested first, and the
// table leaves out beats 296 to 300, which the second ramp covers.
float depthOfFieldPower(float localBeat) {
    // Before the script's base beat the local beat is negative; the level then holds at the value
    // where the first ramp starts.
    if (localBeat < 0.0f)
        return 0.8f;
    if (localBeat < 24.0f) {
        const float progress = localBeat / 24.0f;
        // Falls from 0.8 to 0.4, the level of the first table entry, so nothing jumps at beat 24.
        // Halfway, at beat 12, it is 0.6.
        return 0.8f - 0.4f * progress;
    }
    if (localBeat >= 296.0f && localBeat < 300.0f) {
        // The factor 0.25 is one over the four beats of the ramp: beat 298 gives progress 0.5 and
        // a level of 0.55. The ramp ends near 0.7, and the table then steps to 0.8 at beat 300.
        const float progress = (localBeat - 296.0f) * 0.25f;
        return 0.4f + 0.3f * progress;
    }
    for (const PowerWindow& window : steadyPowers)
        if (localBeat >= window.start && localBeat < window.end)
            return window.power;
    // Reached from local beat 320 onwards, because the ramps and the table together cover
    // everything before it without a gap.
    return 0.5f;
}
