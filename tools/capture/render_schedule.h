#pragma once
// Running a schedule of frames on the show and handing the kept ones on.

#include "capture_options.h"
#include "frame_schedule.h"
#include "show_session.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The show's first frame is this beat (the show's start beat, whole beats counted from 0).
double showStartBeat();
std::int64_t beatToShowNanoseconds(double beat);

// Makes the options' output folder and starts the show at the options' size; empty, else what failed.
std::string startInFolder(const CaptureOptions& options, ShowSession& show);

// The frames to run up to the kept times: drawn only where a picture needs them (seek_plan.h), or
// all of them when the options ask to draw every frame.
std::vector<ScheduledFrame> planFrames(const ShowSession& show, const std::vector<std::int64_t>& times,
                                       const CaptureOptions& options);

// Gets a kept frame's index and pixels; empty to go on, else what failed.
using FrameSink = std::function<std::string(int kept, const std::vector<std::uint8_t>& rgba)>;
// Called after every kept frame with the number kept so far.
using KeptFrames = std::function<void(std::size_t kept)>;

struct RenderOutcome {
    std::string problem;      // empty unless a frame failed
    std::size_t kept = 0;     // frames handed to the sink
    bool interrupted = false; // Ctrl-C or SIGTERM ended the rendering early
};

// Runs the schedule; kept frames go to the sink in order.
RenderOutcome renderSchedule(ShowSession& show, const std::vector<ScheduledFrame>& schedule,
                             const FrameSink& sink, const KeptFrames& progress);
