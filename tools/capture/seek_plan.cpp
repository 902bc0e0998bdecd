/*
 * Converts show times to beats and marks for drawing the frames next to a change of the active
 * parts.
 */
#include "seek_plan.h"

#include "app/show_timing.h"

namespace {

constexpr double beatMargin = 0.01; // far beyond the clock's rounding, far below a frame at 30 fps

} // namespace

double beatAtNanoseconds(std::int64_t nanoseconds) {
    return double(showStartBeatOffset) + double(nanoseconds) * 1e-9 * double(showTempo) / 60.0;
}

void markHandOffFrames(std::vector<ScheduledFrame>& frames, const ActiveParts& activeParts) {
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        // Widened at both ends, so a change within 0.01 beat of a frame marks that frame and the
        // one before it.
        const double from = beatAtNanoseconds(frames[i].nanoseconds) - beatMargin;
        const double to = beatAtNanoseconds(frames[i + 1].nanoseconds) + beatMargin;
        if (activeParts(float(from)) != activeParts(float(to)))
            frames[i].drawn = true;
    }
}
