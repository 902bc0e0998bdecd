/*
 * Builds the list of show times to run, stepping from one kept time to the next at the frame rate
 * and placing each kept frame exactly on its time.
 */
#include "frame_schedule.h"

std::int64_t framesToNanoseconds(std::int64_t frames, int fps) {
    // Adds half the divisor to round to the nearest nanosecond: at 30 fps, 1 frame gives 33333333
    // and 2 give 66666667. Converting the whole count avoids adding up rounding errors.
    return (frames * 2'000'000'000 + fps) / (2 * std::int64_t(fps));
}

std::vector<ScheduledFrame> scheduleFrames(const std::vector<std::int64_t>& keptTimes, int fps) {
    std::vector<ScheduledFrame> frames;
    std::int64_t last = 0;
    std::int64_t stepsSinceLast = 0;
    frames.push_back({0, -1, false});
    for (std::size_t kept = 0; kept < keptTimes.size(); ++kept) {
        const std::int64_t target = keptTimes[kept];
        for (;;) {
            // Steps are counted from the last kept frame, so the grid starts afresh at each one.
            const std::int64_t next = last + framesToNanoseconds(stepsSinceLast + 1, fps);
            // Stops when the next step would come within half a step of the target. At 30 fps with
            // a target of 40000000, the step at 33333333 is left out.
            if (next + framesToNanoseconds(1, fps) / 2 >= target)
                break;
            frames.push_back({next, -1, false});
            ++stepsSinceLast;
        }
        // A kept time equal to the last frame's replaces it, as a target of 0 does with the
        // opening frame.
        if (target == frames.back().nanoseconds)
            frames.back() = {target, static_cast<int>(kept), true};
        else
            frames.push_back({target, static_cast<int>(kept), true});
        last = target;
        stepsSinceLast = 0;
    }
    return frames;
}
