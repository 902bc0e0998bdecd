/*
 * Converts beats to show times, plans which frames are drawn on the way to the kept ones, and runs
 * that plan on a ShowSession. planFrames asks the session for its active parts, so the show must
 * be started first. renderSchedule then runs the frames in order, passes kept pixels to the sink
 * and ends at the first failure or interruption.
 */
#include "render_schedule.h"

#include "seek_plan.h"

#include "app/show_timing.h"

#include <cmath>
#include <filesystem>

double showStartBeat() {
    return double(showStartBeatOffset);
}

// The inverse of beatAtNanoseconds, to the nearest nanosecond: the start beat gives 0.
std::int64_t beatToShowNanoseconds(double beat) {
    return std::llround((beat - showStartBeat()) * 60.0 / double(showTempo) * 1e9);
}

std::string startInFolder(const CaptureOptions& options, ShowSession& show) {
    std::error_code error;
    std::filesystem::create_directories(options.output, error);
    if (error)
        return "cannot create " + options.output + ": " + error.message();
    return show.start(options.width, options.height);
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

RenderOutcome renderSchedule(ShowSession& show, const std::vector<ScheduledFrame>& schedule,
                             const FrameSink& sink, const KeptFrames& progress) {
    std::vector<std::uint8_t> rgba;
    RenderOutcome outcome;
    for (const ScheduledFrame& frame : schedule) {
        outcome.problem = show.renderAt(frame.nanoseconds, frame.drawn);
        // An interrupted renderAt also returns an empty problem, so this flag alone tells it from
        // success.
        outcome.interrupted = show.interrupted();
        if (!outcome.problem.empty() || outcome.interrupted)
            return outcome;
        // A negative index marks a frame run only for the state it leaves behind.
        if (frame.keep < 0)
            continue;
        if (outcome.problem = show.readFrame(rgba); !outcome.problem.empty())
            return outcome;
        if (outcome.problem = sink(frame.keep, rgba); !outcome.problem.empty())
            return outcome;
        progress(++outcome.kept);
    }
    return outcome;
}
