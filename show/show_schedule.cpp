/*
 * Registers the beat spans of the parts with the timeline. The enum values serve as timeline
 * indices, so the parts must already have been added in that order.
 */
#include "show_schedule.h"

namespace VAREVOZAZ::EFFECT {

namespace {

void add(Timeline& timeline, int part, float baseBeat, float start, float end) {
    const float startBeat = baseBeat + start;
    const float endBeat = baseBeat + end;
    timeline.addSpan(part, startBeat, endBeat);
}

} // namespace

// Between 216 and 228 Part52 and Part54 alternate every two beats; Part52 plays once more from 228.
void addShowSchedule(Timeline& timeline, float baseBeat) {
    // Each span starts where another ends, so relative beats 0 to 512 have no gap.
    add(timeline, part55Index, baseBeat, 0.0f, 64.0f);
    add(timeline, part51Index, baseBeat, 64.0f, 160.0f);
    add(timeline, part52Index, baseBeat, 160.0f, 208.0f);
    // Gives 208–210, 212–214 and 216–218; the Part54 loop below fills the two beats after each.
    for (int i = 0; i < 3; ++i)
        add(timeline, part52Index, baseBeat, 208.0f + 4.0f * i, 210.0f + 4.0f * i);
    add(timeline, part52Index, baseBeat, 220.0f, 224.0f);
    for (int i = 0; i < 3; ++i)
        add(timeline, part54Index, baseBeat, 210.0f + 4.0f * i, 212.0f + 4.0f * i);
    add(timeline, part54Index, baseBeat, 224.0f, 256.0f);
    add(timeline, part53Index, baseBeat, 256.0f, 320.0f);
    add(timeline, part50Index, baseBeat, 320.0f, 512.0f);
}

} // namespace VAREVOZAZ::EFFECT
