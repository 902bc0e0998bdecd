// capture: renders the show without a display at a fixed frame rate on a virtual clock, to PNGs at
// chosen beats or to a video with the soundtrack (see captureUsage).

#include "capture_options.h"
#include "ffmpeg_pipe.h"
#include "frame_schedule.h"
#include "progress_bar.h"
#include "seek_plan.h"
#include "show_session.h"

#include "app/show_timing.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

constexpr double showStartBeat = showStartBeatOffset; // the first frame's beat (the whole start beat is 0)

std::int64_t beatToShowNanoseconds(double beat) {
    return std::llround((beat - showStartBeat) * 60.0 / double(showTempo) * 1e9);
}

std::string writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) == 0)
        return "cannot write " + path + ": " + image.message;
    return "";
}

std::string beatName(double beat) {
    char text[64];
    std::snprintf(text, sizeof text, "beat_%g.png", beat);
    return text;
}

std::string checkBeat(double beat) {
    if (beat < showStartBeat || beat >= double(showEndBeat))
        return "beat " + std::to_string(beat) + " is outside the show (4 up to 432)";
    return "";
}

// The frames to run up to the kept times: drawn only where a picture needs them (seek_plan.h), or all
// of them when asked to draw every frame.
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

// Renders the schedule; kept frames go to the sink in order.
template <class Sink>
std::string renderSchedule(ShowSession& show, const std::vector<ScheduledFrame>& schedule, Sink&& sink) {
    ProgressBar progress("capture", schedule.size());
    std::vector<std::uint8_t> rgba;
    for (std::size_t i = 0; i < schedule.size(); ++i) {
        if (std::string problem = show.renderAt(schedule[i].nanoseconds, schedule[i].drawn); !problem.empty())
            return problem;
        if (schedule[i].keep >= 0) {
            if (std::string problem = show.readFrame(rgba); !problem.empty())
                return problem;
            if (std::string problem = sink(schedule[i].keep, rgba); !problem.empty())
                return problem;
        }
        progress.advance(i + 1);
    }
    progress.finish();
    return "";
}

std::string captureFrames(CaptureOptions& options) {
    std::sort(options.beats.begin(), options.beats.end());
    options.beats.erase(std::unique(options.beats.begin(), options.beats.end()), options.beats.end());
    std::vector<std::int64_t> times;
    for (double beat : options.beats) {
        if (std::string problem = checkBeat(beat); !problem.empty())
            return problem;
        times.push_back(beatToShowNanoseconds(beat));
    }
    std::error_code error;
    std::filesystem::create_directories(options.output, error);
    if (error)
        return "cannot create " + options.output + ": " + error.message();
    ShowSession show;
    if (std::string problem = show.start(options.width, options.height); !problem.empty())
        return problem;
    return renderSchedule(show, planFrames(show, times, options), [&](int kept, const auto& rgba) {
        const std::string path =
            (std::filesystem::path(options.output) / beatName(options.beats[kept])).string();
        std::string problem = writePng(path, options.width, options.height, rgba);
        if (problem.empty())
            std::fprintf(stderr, "%s%s (beat %.3f)\n", isatty(STDERR_FILENO) ? "\n" : "", path.c_str(),
                         double(show.beats()));
        return problem;
    });
}

std::string besideProgram(const std::string& relative) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (self.parent_path() / relative).lexically_normal().string();
}

std::vector<std::string> ffmpegArguments(const CaptureOptions& options, double fromSeconds,
                                         std::int64_t frames) {
    const std::string size = std::to_string(options.width) + "x" + std::to_string(options.height);
    const std::string duration = std::to_string(double(frames) / options.fps);
    return {"-hide_banner", "-loglevel",   "error",    "-y",
            "-f",           "rawvideo",    "-pix_fmt", "rgba",
            "-s",           size,          "-r",       std::to_string(options.fps),
            "-i",           "-",           "-ss",      std::to_string(fromSeconds),
            "-i",           options.audio, "-map",     "0:v",
            "-map",         "1:a",         "-c:v",     "libx264",
            "-preset",      "veryfast",    "-crf",     "18",
            "-pix_fmt",     "yuv420p",     "-c:a",     "aac",
            "-b:a",         "192k",        "-t",       duration,
            options.output};
}

std::string captureVideo(CaptureOptions& options) {
    const double from = options.fromBeat < 0.0 ? showStartBeat : options.fromBeat;
    const double to = options.toBeat < 0.0 ? double(showEndBeat) : options.toBeat;
    if (std::string problem = checkBeat(from); !problem.empty())
        return problem;
    if (to <= from || to > double(showEndBeat))
        return "--to must lie after --from and no later than the show's end, beat 432";
    const std::string ffmpeg = findProgram("ffmpeg");
    if (ffmpeg.empty())
        return "the ffmpeg program is needed for video and is not on PATH (apt-get install ffmpeg)";
    if (options.audio.empty())
        options.audio = besideProgram(VOSTRA_SOUNDTRACK_BESIDE);
    if (access(options.audio.c_str(), R_OK) != 0)
        return "no soundtrack at " + options.audio + " (build the soundtrack or give --audio PATH)";
    const std::int64_t first = beatToShowNanoseconds(from);
    const double seconds = (to - from) * 60.0 / double(showTempo);
    const auto frames = std::int64_t(std::ceil(seconds * options.fps - 1e-6));
    std::vector<std::int64_t> times;
    for (std::int64_t k = 0; k < frames; ++k)
        times.push_back(first + framesToNanoseconds(k, options.fps));
    ShowSession show;
    if (std::string problem = show.start(options.width, options.height); !problem.empty())
        return problem;
    FfmpegPipe pipe;
    if (std::string problem =
            pipe.start(ffmpeg, ffmpegArguments(options, from * 60.0 / double(showTempo), frames));
        !problem.empty())
        return problem;
    std::string problem = renderSchedule(show, planFrames(show, times, options),
                                         [&](int, const auto& rgba) { return pipe.write(rgba); });
    std::string finished = pipe.finish();
    if (problem.empty() && finished.empty())
        std::fprintf(stderr, "%s: %lld frames at %d fps, %dx%d, beats %g to %g\n", options.output.c_str(),
                     static_cast<long long>(frames), options.fps, options.width, options.height, from, to);
    return problem.empty() ? finished : problem;
}

} // namespace

int main(int argc, char** argv) {
    CaptureOptions options;
    const std::string problem = parseCaptureOptions({argv + 1, argv + argc}, options);
    if (!problem.empty()) {
        std::fprintf(stderr, "capture: %s\n", problem.c_str());
        return 2;
    }
    if (options.mode == CaptureOptions::Mode::help) {
        std::fputs(captureUsage, stdout);
        return 0;
    }
    const std::string failure =
        options.mode == CaptureOptions::Mode::frames ? captureFrames(options) : captureVideo(options);
    if (!failure.empty()) {
        // On a terminal the progress line may be unfinished.
        std::fprintf(stderr, "%scapture: %s\n", isatty(STDERR_FILENO) ? "\n" : "", failure.c_str());
        return 1;
    }
    return 0;
}
