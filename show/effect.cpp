/*
 * Keeps a part's beat spans and tests a beat against them; of spans 0–16 and 16–32, beat 16
 * matches just the second.
 */
#include "effect.h"

namespace VAREVOZAZ::EFFECT {

int Effect::init(int widthPixels, int heightPixels, float displayAspect, IDirect3DDevice9* renderDevice,
                 float beatsPerMinute) {
    width = widthPixels;
    height = heightPixels;
    aspect = displayAspect;
    device = renderDevice;
    bpm = beatsPerMinute;
    return 0;
}

int Effect::addSpan(float startBeat, float endBeat) {
    if (spans.empty())
        firstBeat = startBeat;
    spans.push_back({startBeat, endBeat});
    // Overwritten without comparing, so spans must be added in ascending order for this to be the
    // largest end.
    lastBeat = endBeat;
    return ++spanCount;
}

bool Effect::isActive(const float* beat) const {
    for (const BeatSpan& span : spans)
        if (span.startBeat <= *beat && *beat < span.endBeat)
            return true;
    return false;
}

} // namespace VAREVOZAZ::EFFECT
