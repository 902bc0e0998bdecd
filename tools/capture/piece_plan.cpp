/*
 * Handles half-open ranges of video frames, where end is the first frame not included. A video is
 * cut into ranges, which are dealt out to jobs; a range can be written into a piece's file name
 * and read back from it, or parsed from the command line. keepOnlyRanges then applies ranges to a
 * frame schedule, and relies on them rising without overlap.
 */
#include "piece_plan.h"

#include <charconv>
#include <cstdio>
#include <filesystem>

// Multiplying before dividing spreads the remainder and leaves no gaps: 10 frames in 3 pieces give
// 0-3, 3-6 and 6-10. There are never more pieces than frames, except that a count of 0 gives one
// empty range.
std::vector<FrameRange> cutIntoPieces(std::int64_t count, std::int64_t pieces) {
    pieces = std::max<std::int64_t>(1, std::min(pieces, count));
    std::vector<FrameRange> ranges;
    for (std::int64_t i = 0; i < pieces; ++i)
        ranges.push_back({count * i / pieces, count * (i + 1) / pieces});
    return ranges;
}

// Deals the pieces out in turn: of 7 pieces for 3 jobs, job 0 gets pieces 0, 3 and 6. Each share
// keeps the rising order. Jobs count from 0, and jobs must be at least 1 or the loop would not
// advance.
std::vector<FrameRange> piecesOfJob(const std::vector<FrameRange>& pieces, int job, int jobs) {
    std::vector<FrameRange> mine;
    for (std::size_t i = std::size_t(job); i < pieces.size(); i += std::size_t(jobs))
        mine.push_back(pieces[i]);
    return mine;
}

std::string pieceFileName(const FrameRange& range) {
    char name[64];
    // Padding to six digits makes names sort in frame order; longer numbers are written in full.
    std::snprintf(name, sizeof name, "frames_%06lld-%06lld.mp4", static_cast<long long>(range.first),
                  static_cast<long long>(range.end));
    return name;
}

namespace {

// Reads a whole number at text[at…] up to the character stop; advances at past the stop.
bool readNumber(const std::string& text, std::size_t& at, char stop, std::int64_t& value) {
    // A stop of '\0' means the number runs to the end of the text.
    const std::size_t end = stop == '\0' ? text.size() : text.find(stop, at);
    if (end == std::string::npos || end == at)
        return false;
    auto [rest, error] = std::from_chars(text.data() + at, text.data() + end, value);
    if (error != std::errc() || rest != text.data() + end)
        return false;
    at = end + 1;
    return true;
}

} // namespace

bool parsePieceFileName(const std::string& path, FrameRange& range) {
    const std::string name = std::filesystem::path(path).filename().string();
    const std::string prefix = "frames_", suffix = ".mp4";
    if (!name.starts_with(prefix) || !name.ends_with(suffix))
        return false;
    const std::string numbers = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    std::size_t at = 0;
    // The first call moves at past the dash, so the second starts at the end number:
    // "000300-000600" gives 300 and 600.
    return readNumber(numbers, at, '-', range.first) && readNumber(numbers, at, '\0', range.end) &&
           range.first >= 0 && range.end > range.first;
}

std::string parseFrameRanges(const std::string& text, std::vector<FrameRange>& ranges) {
    const std::string wanted = "--frames wants FIRST-END ranges of video frames, e.g. 0-300,600-900";
    std::size_t at = 0;
    while (at < text.size()) {
        FrameRange range{};
        const std::size_t comma = text.find(',', at);
        const std::string one = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        std::size_t inner = 0;
        if (!readNumber(one, inner, '-', range.first) || !readNumber(one, inner, '\0', range.end) ||
            range.first < 0 || range.end <= range.first)
            return wanted;
        // Ranges may touch, so 0-300,300-600 is accepted.
        if (!ranges.empty() && range.first < ranges.back().end)
            return "--frames ranges must rise and must not overlap";
        ranges.push_back(range);
        // A trailing comma leaves at equal to the size and ends the loop without an error.
        at = comma == std::string::npos ? text.size() : comma + 1;
    }
    return ranges.empty() ? wanted : "";
}

void keepOnlyRanges(std::vector<ScheduledFrame>& frames, const std::vector<FrameRange>& ranges) {
    std::size_t range = 0;
    for (ScheduledFrame& frame : frames) {
        if (frame.keep < 0)
            continue;
        // The range index moves only forward, which works because kept indices and ranges both
        // rise.
        while (range < ranges.size() && frame.keep >= ranges[range].end)
            ++range;
        if (range == ranges.size() || frame.keep < ranges[range].first) {
            // The frame stays in the list because later frames may depend on the state it leaves;
            // it is just neither drawn nor kept. With the range 300-600, kept indices 299 and 600
            // are cleared and 300 to 599 stay, with their numbers unchanged.
            frame.keep = -1;
            frame.drawn = false;
        }
    }
}
