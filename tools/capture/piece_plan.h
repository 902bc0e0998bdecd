#pragma once
// A video cut into pieces of whole frames that render on their own (in other processes or on other
// machines) and join into the video one process renders: piece files are named for their frames, the
// video's frame indices counted from its first frame.

#include "frame_schedule.h"

#include <cstdint>
#include <string>
#include <vector>

struct FrameRange {
    std::int64_t first; // the first frame of the piece
    std::int64_t end;   // one past its last frame
    bool operator==(const FrameRange&) const = default;
};

// Cuts frames 0 … count − 1 into pieces of equal length (give or take one frame). Fewer pieces when
// there are fewer frames than pieces asked for.
std::vector<FrameRange> cutIntoPieces(std::int64_t count, std::int64_t pieces);

// The pieces one of the jobs renders, in rising order: job j takes pieces j, j + jobs, j + 2 jobs …,
// so that every job renders some of each part of the show and the jobs end at about the same time.
std::vector<FrameRange> piecesOfJob(const std::vector<FrameRange>& pieces, int job, int jobs);

// "frames_000120-000240.mp4": zero-padded so that names sort in frame order.
std::string pieceFileName(const FrameRange& range);
// The range named by a piece file's name (any folder), or false when the name is not a piece's.
bool parsePieceFileName(const std::string& path, FrameRange& range);

// "A-B" or "A-B,C-D,…" in rising order without overlap; empty on success, else what is wrong.
std::string parseFrameRanges(const std::string& text, std::vector<FrameRange>& ranges);

// Frames of a video schedule (kept index = video frame) outside the ranges are no longer kept nor
// drawn: they still run, so that the frames kept have the state of the whole video's run.
void keepOnlyRanges(std::vector<ScheduledFrame>& frames, const std::vector<FrameRange>& ranges);
