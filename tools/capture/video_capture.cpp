/*
 * Checks the beat range, finds ffmpeg and the soundtrack, and renders the show into ffmpeg.
 * videoRange fills the range and findVideoTools the program path, both of which captureVideo
 * needs. It then makes either one video with sound, written under a partial name first, or a
 * silent file for each chosen piece. Both ways start a ShowSession, plan the frames and let
 * renderSchedule feed an FfmpegPipe through its sink. Errors and interruptions travel back as
 * text, and an empty string means success.
 */
#include "video_capture.h"

#include "ffmpeg_pipe.h"
#include "piece_plan.h"
#include "progress_bar.h"
#include "render_schedule.h"
#include "video_join.h"

#include "app/show_timing.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

// Resolves against the running program's folder, so the working directory does not matter. If the
// link cannot be read, self is empty and the path stays relative to the working directory.
std::string besideProgram(const std::string& relative) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (self.parent_path() / relative).lexically_normal().string();
}

// Where ffmpeg writes until the video is complete: OUT.partial.mp4 beside OUT.mp4, so that an
// interrupted or killed capture never leaves a file that looks finished.
std::string partialName(const std::string& output) {
    // For "show.mp4" the extension ".mp4" becomes ".partial.mp4", giving "show.partial.mp4". The
    // real extension stays last because ffmpeg chooses the container by it.
    std::filesystem::path path(output);
    const std::string extension = path.extension().string();
    return path.replace_extension(".partial" + extension).string();
}

std::string beatText(double beat) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", beat);
    return text;
}

// Input 0 is the raw frames on standard input and input 1 the soundtrack. ffmpeg applies options
// to the input or output that follows them, so the first -pix_fmt describes the incoming pixels
// and the second the encoded video, while -ss skips into the soundtrack only. -t limits the output
// to the video's length: 900 frames at 30 fps give 30 seconds.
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

// The video's frames 0 … count − 1 as show times.
std::vector<std::int64_t> videoTimes(const VideoRange& range, int fps, std::int64_t count) {
    // Each time is computed from k itself, not by adding up rounded frame lengths, so rounding
    // errors do not grow along the video.
    const std::int64_t first = beatToShowNanoseconds(range.fromBeat);
    std::vector<std::int64_t> times;
    for (std::int64_t k = 0; k < count; ++k)
        times.push_back(first + framesToNanoseconds(k, fps));
    return times;
}

// Kept frames counted on a progress bar, or reported one byte per frame to the process that started
// this one (capture_jobs.h).
KeptFrames progressOf(const CaptureOptions& options, std::unique_ptr<ProgressBar>& bar, std::size_t total) {
    if (options.progressFd >= 0)
        return [fd = options.progressFd](std::size_t) {
            const char frame = 1;
            [[maybe_unused]] const ssize_t written = write(fd, &frame, 1);
        };
    // The returned function refers to the caller's bar, which must outlive it. With a progress
    // descriptor the bar stays null, so callers test it before calling finish.
    bar = std::make_unique<ProgressBar>("capture", total);
    return [&bar](std::size_t kept) { bar->advance(kept); };
}

// What an interrupted video leaves: the frames so far under the partial name, or nothing.
std::string interruptedVideo(const VideoRange& range, int fps, std::size_t kept, const std::string& finished,
                             const std::string& partial) {
    if (kept > 0 && finished.empty()) {
        // Frames become seconds and then beats: 300 frames at 30 fps are 10 seconds, or a sixth of
        // showTempo in beats past fromBeat.
        const double reached = range.fromBeat + double(kept) / fps * double(showTempo) / 60.0;
        return "interrupted after " + std::to_string(kept) + " of " + std::to_string(range.frames) +
               " frames; the video so far (beats " + beatText(range.fromBeat) + " to " + beatText(reached) +
               ") is in " + partial;
    }
    // Reached with no frames kept or when ffmpeg failed, so there is no usable video to keep. The
    // removal's own error is ignored, as the file may not exist.
    std::error_code error;
    std::filesystem::remove(partial, error);
    return kept == 0 ? "interrupted before the first frame; no video written"
                     : "interrupted, and " + finished + "; no video written";
}

std::string captureWhole(CaptureOptions& options, const std::string& ffmpeg, const VideoRange& range) {
    ShowSession show;
    if (std::string problem = show.start(options.width, options.height); !problem.empty())
        return problem;
    const std::string partial = partialName(options.output);
    FfmpegPipe pipe;
    if (std::string problem =
            pipe.start(ffmpeg, ffmpegArguments(options, range.fromSeconds(), range.frames, partial));
        !problem.empty())
        return problem;
    std::unique_ptr<ProgressBar> bar;
    const RenderOutcome outcome = renderSchedule(
        show, planFrames(show, videoTimes(range, options.fps, range.frames), options),
        [&](int, const auto& rgba) { return pipe.write(rgba); },
        progressOf(options, bar, std::size_t(range.frames)));
    if (bar && outcome.problem.empty() && !outcome.interrupted)
        bar->finish();
    // Called after failures and interruptions too: ffmpeg completes the file only once its input
    // has ended, and an interrupted video is kept only if that succeeds.
    const std::string finished = pipe.finish();
    if (outcome.interrupted)
        return interruptedVideo(range, options.fps, outcome.kept, finished, partial);
    std::error_code error;
    if (!outcome.problem.empty() || !finished.empty()) {
        std::filesystem::remove(partial, error);
        // A rendering problem is reported ahead of ffmpeg's, which may only follow from it.
        return outcome.problem.empty() ? finished : outcome.problem;
    }
    // Both names are in the same folder, so the finished video takes its final name in one step,
    // and an earlier file of that name stays until then.
    std::filesystem::rename(partial, options.output, error);
    if (error)
        return "cannot rename " + partial + " to " + options.output + ": " + error.message();
    std::fprintf(stderr, "%s: %lld frames at %d fps, %dx%d, beats %g to %g\n", options.output.c_str(),
                 static_cast<long long>(range.frames), options.fps, options.width, options.height,
                 range.fromBeat, range.toBeat);
    return "";
}

std::string capturePieces(CaptureOptions& options, const std::string& ffmpeg, const VideoRange& range) {
    const std::vector<FrameRange>& ranges = options.frameRanges;
    // The ranges rise, so the last end is the largest. It is exclusive: for a video of 300 frames,
    // 300 passes and 301 does not. captureVideo comes here only with at least one range, which
    // back() needs.
    if (ranges.back().end > range.frames)
        return "--frames goes past the video's last frame, " + std::to_string(range.frames - 1);
    ShowSession show;
    if (std::string problem = startInFolder(options, show); !problem.empty())
        return problem;
    // Planned from the video's first frame, even if the first piece starts later, but no further
    // than the last piece needs.
    std::vector<ScheduledFrame> frames =
        planFrames(show, videoTimes(range, options.fps, ranges.back().end), options);
    keepOnlyRanges(frames, ranges);
    std::size_t total = 0;
    for (const FrameRange& piece : ranges)
        total += std::size_t(piece.end - piece.first);
    std::size_t current = 0;
    FfmpegPipe pipe;
    // Kept frames arrive in rising order, so current only moves forward. With pieces 0-120 and
    // 240-360, frame 0 starts an encoder and frame 119 finishes it; frame 240 then moves current
    // to 1 and starts the next. One pipe serves all the pieces, so each must be finished before
    // the next starts.
    auto sink = [&](int kept, const std::vector<std::uint8_t>& rgba) -> std::string {
        while (kept >= ranges[current].end)
            ++current;
        const FrameRange& piece = ranges[current];
        const std::string file = (std::filesystem::path(options.output) / pieceFileName(piece)).string();
        if (kept == piece.first)
            if (std::string problem = pipe.start(
                    ffmpeg, pieceEncoderArguments(options.width, options.height, options.fps, file));
                !problem.empty())
                return problem;
        if (std::string problem = pipe.write(rgba); !problem.empty())
            return problem;
        return kept + 1 == piece.end ? pipe.finish() : "";
    };
    std::unique_ptr<ProgressBar> bar;
    const RenderOutcome outcome = renderSchedule(show, frames, sink, progressOf(options, bar, total));
    if (outcome.interrupted)
        return "interrupted: " + std::to_string(outcome.kept) + " of " + std::to_string(total) +
               " frames rendered into " + options.output;
    if (bar && outcome.problem.empty())
        bar->finish();
    return outcome.problem;
}

} // namespace

double VideoRange::fromSeconds() const {
    return fromBeat * 60.0 / double(showTempo);
}

std::string videoRange(const CaptureOptions& options, VideoRange& range) {
    // A negative beat means that the option was not given, and the show's own start or end takes
    // its place.
    range.fromBeat = options.fromBeat < 0.0 ? showStartBeat() : options.fromBeat;
    range.toBeat = options.toBeat < 0.0 ? double(showEndBeat) : options.toBeat;
    if (range.fromBeat < showStartBeat() || range.fromBeat >= double(showEndBeat))
        return "beat " + std::to_string(range.fromBeat) + " is outside the show (4 up to 432)";
    if (range.toBeat <= range.fromBeat || range.toBeat > double(showEndBeat))
        return "--to must lie after --from and no later than the show's end, beat 432";
    const double seconds = (range.toBeat - range.fromBeat) * 60.0 / double(showTempo);
    // The small subtraction keeps rounding error from adding a frame: 300.0000001 gives 300
    // frames, while a real remainder such as 300.2 gives 301.
    range.frames = std::int64_t(std::ceil(seconds * options.fps - 1e-6));
    return "";
}

std::string findVideoTools(CaptureOptions& options, std::string& ffmpeg) {
    ffmpeg = findProgram("ffmpeg");
    if (ffmpeg.empty())
        return "the ffmpeg program is needed for video and is not on PATH (apt-get install ffmpeg)";
    // Pieces are encoded without sound, so they can be made where there is no soundtrack.
    if (!options.frameRanges.empty())
        return "";
    if (options.audio.empty())
        options.audio = besideProgram(VOSTRA_SOUNDTRACK_BESIDE);
    // Checked here so that a missing soundtrack is reported before any frame is rendered.
    if (access(options.audio.c_str(), R_OK) != 0)
        return "no soundtrack at " + options.audio + " (build the soundtrack or give --audio PATH)";
    return "";
}

std::string captureVideo(CaptureOptions& options, const std::string& ffmpeg, const VideoRange& range) {
    return options.frameRanges.empty() ? captureWhole(options, ffmpeg, range)
                                       : capturePieces(options, ffmpeg, range);
}
