#pragma once
// The show as video: the whole range in one process with the soundtrack, or chosen pieces of its
// frames (--frames), each into a piece file of its own for joining later (video_join.h).

#include "capture_options.h"

#include <cstdint>
#include <string>

struct VideoRange {
    double fromBeat;
    double toBeat;
    std::int64_t frames; // frames of the video: the range's length at the frame rate, rounded up
    double fromSeconds() const;
};

// Empty when --from and --to give a range of the show, else what is wrong.
std::string videoRange(const CaptureOptions& options, VideoRange& range);
// Finds ffmpeg and, unless only pieces are made, the soundtrack (filling options.audio).
std::string findVideoTools(CaptureOptions& options, std::string& ffmpeg);

// One process: the whole video, or the pieces of --frames.
std::string captureVideo(CaptureOptions& options, const std::string& ffmpeg, const VideoRange& range);
