/*
 * Checks that piece files form one unbroken run of frames, lists them for ffmpeg, and has it copy
 * their video while encoding the soundtrack. joinPieces does this in that order, and the sorted
 * pieces give both the list's order and the total length. pieceEncoderArguments holds the settings
 * for making pieces; they must match across the pieces of a video, since the join copies the
 * streams as they are.
 */
#include "video_join.h"

#include "ffmpeg_pipe.h"
#include "piece_plan.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

struct Piece {
    FrameRange range;
    std::string file;
};

std::string orderPieces(const std::vector<std::string>& files, std::vector<Piece>& pieces) {
    for (const std::string& file : files) {
        // Made absolute because the concat demuxer resolves relative names against the list's
        // folder, not the working directory.
        Piece piece{{}, std::filesystem::absolute(file).string()};
        if (!parsePieceFileName(file, piece.range))
            return file + " is not named as a piece (frames_FIRST-END.mp4)";
        pieces.push_back(piece);
    }
    std::sort(pieces.begin(), pieces.end(),
              [](const Piece& a, const Piece& b) { return a.range.first < b.range.first; });
    // The frame the next piece must begin with, so the first piece must begin at 0. After 0-120, a
    // piece 150-240 is refused with frame 120 missing.
    std::int64_t next = 0;
    for (const Piece& piece : pieces) {
        if (piece.range.first != next)
            return "the pieces do not join: frame " + std::to_string(next) + " is " +
                   (piece.range.first > next ? "missing" : "in two pieces");
        next = piece.range.end;
    }
    for (const Piece& piece : pieces)
        if (access(piece.file.c_str(), R_OK) != 0)
            return "cannot read " + piece.file;
    // An empty list passes both loops and is refused here, so joinPieces can rely on a last piece.
    return pieces.empty() ? "no pieces to join" : "";
}

// The concat demuxer's list. Each piece's duration is given in frames, so that the next one starts
// exactly a whole number of frames later whatever the container rounded its length to.
std::string writeList(const std::vector<Piece>& pieces, int fps, const std::string& path) {
    std::ofstream list(path);
    for (const Piece& piece : pieces) {
        char duration[64];
        // A piece of 100 frames at 30 fps is listed as 3.333333333 seconds.
        std::snprintf(duration, sizeof duration, "%.9f", double(piece.range.end - piece.range.first) / fps);
        list << "file '" << piece.file << "'\nduration " << duration << "\n";
    }
    // Closing flushes the buffer, so a failed write, as on a full disk, shows in the stream's
    // state only after this.
    list.close();
    return list ? "" : "cannot write " + path;
}

} // namespace

// The time scale is 1000 ticks a frame: at 30 fps, 30000 ticks a second.
std::vector<std::string> pieceEncoderArguments(int width, int height, int fps, const std::string& output) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    return {"-hide_banner",
            "-loglevel",
            "error",
            "-y",
            "-f",
            "rawvideo",
            "-pix_fmt",
            "rgba",
            "-s",
            size,
            "-r",
            std::to_string(fps),
            "-i",
            "-",
            "-c:v",
            "libx264",
            "-preset",
            "veryfast",
            "-crf",
            "18",
            "-pix_fmt",
            "yuv420p",
            "-video_track_timescale",
            std::to_string(fps * 1000),
            output};
}

std::string joinPieces(const JoinRequest& request) {
    std::vector<Piece> pieces;
    if (std::string problem = orderPieces(request.files, pieces); !problem.empty())
        return problem;
    const std::string list = request.output + ".pieces.txt";
    if (std::string problem = writeList(pieces, request.fps, list); !problem.empty())
        return problem;
    // orderPieces has shown that the pieces run from frame 0 without gaps, so the last end is the
    // number of frames.
    const std::int64_t frames = pieces.back().range.end;
    const std::string duration = std::to_string(double(frames) / request.fps);
    FfmpegPipe ffmpeg;
    // -safe 0 lets the list name absolute paths. -ss and -t stand before the second -i, so both
    // cut the soundtrack: it starts at fromSeconds and lasts as long as the video.
    std::string problem = ffmpeg.start(
        request.ffmpeg, {"-hide_banner", "-loglevel", "error",       "-y",
                         "-f",           "concat",    "-safe",       "0",
                         "-i",           list,        "-ss",         std::to_string(request.fromSeconds),
                         "-t",           duration,    "-i",          request.audio,
                         "-map",         "0:v",       "-map",        "1:a",
                         "-c:v",         "copy",      "-c:a",        "aac",
                         "-b:a",         "192k",      request.output});
    if (problem.empty())
        problem = ffmpeg.finish();
    // Removed whether or not the join succeeded, but only after finish, since ffmpeg reads the
    // list while it runs.
    std::filesystem::remove(list);
    return problem;
}
