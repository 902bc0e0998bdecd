#pragma once
// Which frames the capture renders and which of them it keeps. The show is run from its first frame
// on, one frame per 1/fps of show time (none closer than half a step to a kept one), because the show's
// state may depend on every frame before (the time between frames is given to each one); a kept frame falls
// exactly on its time. Only kept frames are drawn unless a frame is marked otherwise (seek_plan.h).

#include <cstdint>
#include <vector>

struct ScheduledFrame {
    std::int64_t nanoseconds; // show time since the show's first frame
    int keep;                 // index of the kept frame, or -1 for a frame only run
    bool drawn;               // rasterised; else run for its state with drawing skipped
};

std::int64_t framesToNanoseconds(std::int64_t frames, int fps);

// Kept times in nanoseconds since the show's start, in rising order.
std::vector<ScheduledFrame> scheduleFrames(const std::vector<std::int64_t>& keptTimes, int fps);
