#pragma once
// The beat scripts of the bird scene: pure functions of the local beat e (and local seconds t), so
// that every value the part writes can be checked without a device.

namespace VAREVOZAZ::EFFECT::part53 {

constexpr int lightGroupCount = 13;
constexpr int overlayFirstColumn = -3;
constexpr int overlayLastColumn = 3;

// The time the main scene's animation is sampled at: local seconds, pushed forward and back at
// fixed beats so that the last bars replay short cuts of earlier motion.
float animationSeconds(float e, float t);

// The drum pattern of light group `group` before the fade-in is applied.
float lightGroupRaw(float e, int group);
// "beatvalue" of that group: the raw value lifted by the part's fade-in, squared and scaled.
float lightGroupBeatValue(float e, int group);

// The trigger of overlay column k at m = fmod(e − 32, 8); 0 outside the column's windows.
float overlayTrigger(int column, float m);
// The brightness envelope of a trigger value, in [0, 1].
float overlayEnvelope(float trigger);
// Bars either side of a column's centre bar.
int overlayBarCount(float e);
// Horizontal scale of one bar.
float overlayBarWidth(float e);
// Rotation of the bar fan about the picture's z axis, in radians.
float overlayAngle(float e);
// Brightness of the bars at their full envelope (the "briCol" scale factor s).
float overlayStrength(float e);

// The material values of the main scene's two otus materials.
struct OtusValues {
    float katkoCd7;  // "otusmatkatko"/"cd7"
    float katkoCd9;  // "otusmatkatko"/"cd9"
    float katkoCd11; // "otusmatkatko"/"cd11"
    float katkoCd10; // "otusmatkatko"/"cd10"
    float otusCd7;   // "otusmat"/"cd7"
    float otusCd9;   // "otusmat"/"cd9"
};
OtusValues otusValues(float e);

} // namespace VAREVOZAZ::EFFECT::part53
