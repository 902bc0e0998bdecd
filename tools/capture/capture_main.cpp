// capture: renders the show without a display at a fixed frame rate on a virtual clock, to PNGs at
// chosen beats or to a video with the soundtrack (see captureUsage).

#include "capture_jobs.h"
#include "capture_options.h"
#include "ffmpeg_pipe.h"
#include "progress_bar.h"
#include "render_schedule.h"
#include "video_capture.h"
#include "video_join.h"

#include "app/show_timing.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

// Writes 8-bit RGBA through libpng's simplified API. The row stride of 0 tells libpng that rows
// are packed without gaps, so rgba must hold width * height * 4 bytes, top row first. A result of
// 0 means failure, and libpng then leaves its reason in image.message.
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

// %g drops trailing zeros, so beat 8.0 becomes beat_8.png and 56.5 becomes beat_56.5.png.
std::string beatName(double beat) {
    char text[64];
    std::snprintf(text, sizeof text, "beat_%g.png", beat);
    return text;
}

std::string checkBeat(double beat) {
    // The range is half open: the start beat is accepted, the end beat itself is refused.
    if (beat < showStartBeat() || beat >= double(showEndBeat))
        return "beat " + std::to_string(beat) + " is outside the show (4 up to 432)";
    return "";
}

std::string captureFrames(CaptureOptions& options) {
    // scheduleFrames needs rising times, and a kept frame's index is used below to look up
    // options.beats, so the beats are sorted and freed of duplicates before times is built from
    // them in the same order. For example, 56,8,56 becomes 8,56, and index 1 means beat 56 in both
    // lists.
    std::sort(options.beats.begin(), options.beats.end());
    options.beats.erase(std::unique(options.beats.begin(), options.beats.end()), options.beats.end());
    std::vector<std::int64_t> times;
    for (double beat : options.beats) {
        // Every beat is checked before the session starts, so a bad one costs no rendering.
        if (std::string problem = checkBeat(beat); !problem.empty())
            return problem;
        times.push_back(beatToShowNanoseconds(beat));
    }
    ShowSession show;
    if (std::string problem = startInFolder(options, show); !problem.empty())
        return problem;
    ProgressBar progress("capture", times.size());
    // Receives the pixels of one kept frame, with its index into the sorted beats. It holds show,
    // options and the output folder by reference, so those must outlive the renderSchedule call.
    auto sink = [&](int kept, const std::vector<std::uint8_t>& rgba) {
        const std::string path =
            (std::filesystem::path(options.output) / beatName(options.beats[std::size_t(kept)])).string();
        std::string problem = writePng(path, options.width, options.height, rgba);
        // The line break first keeps the path off the progress line on a terminal. The beat
        // printed is read from the running show, not copied from the request.
        if (problem.empty())
            std::fprintf(stderr, "%s%s (beat %.3f)\n", isatty(STDERR_FILENO) ? "\n" : "", path.c_str(),
                         double(show.beats()));
        return problem;
    };
    const RenderOutcome outcome = renderSchedule(show, planFrames(show, times, options), sink,
                                                 [&](std::size_t kept) { progress.advance(kept); });
    // An interrupt is reported ahead of any other problem, with the count of pictures kept so far.
    if (outcome.interrupted)
        return "interrupted: " + std::to_string(outcome.kept) + " of " + std::to_string(times.size()) +
               " PNGs written to " + options.output;
    // The bar is finished on success alone; after a failure main starts a new line before its
    // message.
    if (outcome.problem.empty())
        progress.finish();
    return outcome.problem;
}

// The range and the tools are settled first, so a bad beat or a missing program is reported before
// any process is started or frame rendered.
std::string captureVideo(CaptureOptions& options) {
    VideoRange range{};
    if (std::string problem = videoRange(options, range); !problem.empty())
        return problem;
    std::string ffmpeg;
    if (std::string problem = findVideoTools(options, ffmpeg); !problem.empty())
        return problem;
    // The descriptor is -1 unless --progress-fd was given. The watch on the parent has to be in
    // place before the rendering below, which may run for long.
    if (options.progressFd >= 0)
        endWithParent(options.progressFd);
    // 0 stands for "not given"; the parser refuses a typed 0, so an explicit choice is never
    // replaced here.
    if (options.jobs == 0)
        options.jobs = defaultJobCount(range.frames);
    // A run with --frames renders its ranges in this process whatever the job count is, so it
    // never splits its work again.
    if (options.jobs > 1 && options.frameRanges.empty())
        return captureVideoInJobs(options, ffmpeg, range);
    return captureVideo(options, ffmpeg, range);
}

std::string joinVideo(CaptureOptions& options) {
    std::string ffmpeg;
    if (std::string problem = findVideoTools(options, ffmpeg); !problem.empty())
        return problem;
    // A negative beat means the show's start. It must be the same beat the pieces were rendered
    // from, or sound and picture would not line up.
    const double from = options.fromBeat < 0.0 ? showStartBeat() : options.fromBeat;
    // Beats become seconds as beat * 60 / tempo: at a tempo of 120, beat 4 would be 2 seconds.
    const std::string problem = joinPieces({ffmpeg, options.pieces, options.output, options.fps,
                                            from * 60.0 / double(showTempo), options.audio});
    if (problem.empty())
        std::fprintf(stderr, "%s: %zu pieces joined\n", options.output.c_str(), options.pieces.size());
    return problem;
}

std::string run(CaptureOptions& options) {
    switch (options.mode) {
    case CaptureOptions::Mode::frames:
        return captureFrames(options);
    case CaptureOptions::Mode::video:
        return captureVideo(options);
    // This is the join mode; help never gets here because main answers it before calling run.
    default:
        return joinVideo(options);
    }
}

} // namespace

// The exit status tells the cases apart: 2 for a command line that cannot be used, 1 for a run
// that failed, 0 for success or help.
int main(int argc, char** argv) {
    CaptureOptions options;
    const std::string problem = parseCaptureOptions({argv + 1, argv + argc}, options);
    // The message is tested before the mode, because an empty command line sets both: it selects
    // help and also returns a problem, and so ends with status 2.
    if (!problem.empty()) {
        std::fprintf(stderr, "capture: %s\n", problem.c_str());
        return 2;
    }
    if (options.mode == CaptureOptions::Mode::help) {
        std::fputs(captureUsage, stdout);
        return 0;
    }
    if (const std::string failure = run(options); !failure.empty()) {
        // On a terminal the progress line may be unfinished.
        std::fprintf(stderr, "%scapture: %s\n", isatty(STDERR_FILENO) ? "\n" : "", failure.c_str());
        return 1;
    }
    return 0;
}
