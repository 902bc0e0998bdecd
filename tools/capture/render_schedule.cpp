#include "render_schedule.h"

#include "seek_plan.h"

#include "app/show_timing.h"

#include <cmath>

double showStartBeat() {
    return double(showStartBeatOffset);
}

std::int64_t beatToShowNanoseconds(double beat) {
    return std::llround((beat - showStartBeat()) * 60.0 / double(showTempo) * 1e9);
}

std::vector<ScheduledFrame> planFrames(const ShowSession& show, const std::vector<std::int64_t>& times,
                                       const CaptureOptions& options) {
    std::vector<ScheduledFrame> frames = scheduleFrames(times, options.fps);
    if (options.drawEveryFrame)
        for (ScheduledFrame& frame : frames)
            frame.drawn = true;
    else
        markHandOffFrames(frames, [&](float beat) { return show.activeParts(beat); });
    return frames;
}

std::string renderSchedule(ShowSession& show, const std::vector<ScheduledFrame>& schedule,
                           const FrameSink& sink, const KeptFrames& progress) {
    std::vector<std::uint8_t> rgba;
    std::size_t kept = 0;
    for (const ScheduledFrame& frame : schedule) {
        if (std::string problem = show.renderAt(frame.nanoseconds, frame.drawn); !problem.empty())
            return problem;
        if (frame.keep < 0)
            continue;
        if (std::string problem = show.readFrame(rgba); !problem.empty())
            return problem;
        if (std::string problem = sink(frame.keep, rgba); !problem.empty())
            return problem;
        progress(++kept);
    }
    return "";
}
