#pragma once
// capture video --jobs N: the video cut into pieces, rendered by N child processes of this program
// (each seeking to its pieces, video_capture.h), joined with the soundtrack (video_join.h). The
// children form one process group with their ffmpeg encoders; an interrupt or a failed job ends the
// whole group and nothing is left running.

#include "capture_options.h"
#include "video_capture.h"

#include <cstdint>
#include <string>

// Jobs for a video of this many frames on this machine when --jobs is not given: half the cores (see
// the README for how that was chosen), but none for fewer frames than its start-up is worth.
int defaultJobCount(std::int64_t frames);

std::string captureVideoInJobs(const CaptureOptions& options, const std::string& ffmpeg,
                               const VideoRange& range);

// Called by a child at its start, given its report descriptor: it ends when the process that started
// it ends.
void endWithParent(int progressFd);
