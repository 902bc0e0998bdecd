// capture: renders the show without a display at a fixed frame rate on a virtual clock, to PNGs at
// chosen beats or to a video with the soundtrack (see captureUsage).

#include "capture_options.h"
#include "ffmpeg_pipe.h"
#include "frame_schedule.h"
#include "progress_bar.h"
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

std::string beatText(double beat) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", beat);
    return text;
}

std::string checkBeat(double beat) {
    if (beat < showStartBeat || beat >= double(showEndBeat))
        return "beat " + std::to_string(beat) + " is outside the show (4 up to 432)";
    return "";
}

struct RenderOutcome {
    std::string problem;      // empty unless a frame failed
    std::size_t kept = 0;     // frames handed to the sink
    bool interrupted = false; // Ctrl-C or SIGTERM ended the rendering early
};

// Renders the schedule; kept frames go to the sink in order.
template <class Sink>
RenderOutcome renderSchedule(ShowSession& show, const std::vector<ScheduledFrame>& schedule, Sink&& sink) {
    ProgressBar progress("capture", schedule.size());
    RenderOutcome outcome;
    std::vector<std::uint8_t> rgba;
    for (std::size_t i = 0; i < schedule.size(); ++i) {
        outcome.problem = show.renderAt(schedule[i].nanoseconds);
        outcome.interrupted = show.interrupted();
        if (!outcome.problem.empty() || outcome.interrupted)
            return outcome;
        if (schedule[i].keep >= 0) {
            if (outcome.problem = show.readFrame(rgba); !outcome.problem.empty())
                return outcome;
            if (outcome.problem = sink(schedule[i].keep, rgba); !outcome.problem.empty())
                return outcome;
            ++outcome.kept;
        }
        progress.advance(i + 1);
    }
    progress.finish();
    return outcome;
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
    const RenderOutcome outcome =
        renderSchedule(show, scheduleFrames(times, options.fps), [&](int kept, const auto& rgba) {
            const std::string path =
                (std::filesystem::path(options.output) / beatName(options.beats[kept])).string();
            std::string problem = writePng(path, options.width, options.height, rgba);
            if (problem.empty())
                std::fprintf(stderr, "%s%s (beat %.3f)\n", isatty(STDERR_FILENO) ? "\n" : "", path.c_str(),
                             double(show.beats()));
            return problem;
        });
    if (outcome.interrupted)
        return "interrupted: " + std::to_string(outcome.kept) + " of " + std::to_string(times.size()) +
               " PNGs written to " + options.output;
    return outcome.problem;
}

std::string besideProgram(const std::string& relative) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (self.parent_path() / relative).lexically_normal().string();
}

// Where ffmpeg writes until the video is complete: OUT.partial.mp4 beside OUT.mp4, so that an
// interrupted or killed capture never leaves a file that looks finished.
std::string partialName(const std::string& output) {
    std::filesystem::path path(output);
    const std::string extension = path.extension().string();
    return path.replace_extension(".partial" + extension).string();
}

std::vector<std::string> ffmpegArguments(const CaptureOptions& options, double fromSeconds,
                                         std::int64_t frames, const std::string& target) {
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
            "-shortest",    target};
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
    const std::string partial = partialName(options.output);
    FfmpegPipe pipe;
    if (std::string problem =
            pipe.start(ffmpeg, ffmpegArguments(options, from * 60.0 / double(showTempo), frames, partial));
        !problem.empty())
        return problem;
    const RenderOutcome outcome = renderSchedule(show, scheduleFrames(times, options.fps),
                                                 [&](int, const auto& rgba) { return pipe.write(rgba); });
    const std::string finished = pipe.finish();
    std::error_code error;
    if (outcome.interrupted && outcome.kept > 0 && finished.empty()) {
        const double reached = from + double(outcome.kept) / options.fps * double(showTempo) / 60.0;
        return "interrupted after " + std::to_string(outcome.kept) + " of " + std::to_string(frames) +
               " frames; the video so far (beats " + beatText(from) + " to " + beatText(reached) +
               ") is in " + partial;
    }
    if (!outcome.problem.empty() || !finished.empty() || outcome.interrupted) {
        std::filesystem::remove(partial, error);
        if (outcome.interrupted)
            return outcome.kept == 0 ? "interrupted before the first frame; no video written"
                                     : "interrupted, and " + finished + "; no video written";
        return outcome.problem.empty() ? finished : outcome.problem;
    }
    std::filesystem::rename(partial, options.output, error);
    if (error)
        return "cannot rename " + partial + " to " + options.output + ": " + error.message();
    std::fprintf(stderr, "%s: %lld frames at %d fps, %dx%d, beats %g to %g\n", options.output.c_str(),
                 static_cast<long long>(frames), options.fps, options.width, options.height, from, to);
    return "";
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
