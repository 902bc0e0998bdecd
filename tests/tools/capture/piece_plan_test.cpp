/*
 * Checks how a video's frames are split up for rendering: cut into pieces, dealt out to jobs,
 * stored under file names that carry their frames, and read back from a list of ranges. Ranges are
 * half-open, so the end of one piece is the first frame of the next. The two parsers report
 * differently: the file name parser returns a bool, while the range parser returns a problem text
 * that is empty on success.
 */
#include "piece_plan.h"

#include <gtest/gtest.h>

namespace {

TEST(PiecePlan, PiecesCoverEveryFrameOnceAndJobsTakeThemInTurn) {
    const auto pieces = cutIntoPieces(10, 4);
    // The bounds are i * 10 / 4 rounded down: 0, 2, 5, 7, 10.
    EXPECT_EQ(pieces, (std::vector<FrameRange>{{0, 2}, {2, 5}, {5, 7}, {7, 10}}));
    EXPECT_EQ(cutIntoPieces(3, 8), (std::vector<FrameRange>{{0, 1}, {1, 2}, {2, 3}})) << "one frame each";
    EXPECT_EQ(piecesOfJob(pieces, 1, 3), (std::vector<FrameRange>{{2, 5}}));
    // Job 0 of 3 takes pieces 0, 3 and so on, here the first and the last.
    EXPECT_EQ(piecesOfJob(pieces, 0, 3), (std::vector<FrameRange>{{0, 2}, {7, 10}}));
}

TEST(PiecePlan, PieceNamesSortInFrameOrderAndReadBack) {
    EXPECT_EQ(pieceFileName({120, 1200}), "frames_000120-001200.mp4");
    // Without the zero padding "1000" would sort before "900".
    EXPECT_LT(pieceFileName({900, 1000}), pieceFileName({1000, 1100}));
    FrameRange range{};
    ASSERT_TRUE(parsePieceFileName("/some/folder/frames_000120-001200.mp4", range));
    EXPECT_EQ(range, (FrameRange{120, 1200}));
    for (const char* bad : {"frames_5-5.mp4", "frames_7-3.mp4", "frames_1-2.mkv", "piece_1-2.mp4",
                            "frames_1x-2.mp4", "frames_-2.mp4", "frames_1-.mp4"})
        EXPECT_FALSE(parsePieceFileName(bad, range)) << bad;
}

TEST(PiecePlan, FrameRangesRiseWithoutOverlap) {
    std::vector<FrameRange> ranges;
    EXPECT_EQ(parseFrameRanges("0-300,600-900", ranges), "");
    EXPECT_EQ(ranges, (std::vector<FrameRange>{{0, 300}, {600, 900}}));
    const struct {
        const char* text;
        const char* problem;
    } bad[] = {
        {"", "--frames wants"},           {"5", "--frames wants"},
        {"5-5", "--frames wants"},        {"9-3", "--frames wants"},
        {"1-2,,3-4", "--frames wants"},   {"0-10,5-20", "--frames ranges must rise"},
        {"10-20,0-5", "--frames ranges"}, {"-1-5", "--frames wants"},
    };
    for (const auto& c : bad) {
        std::vector<FrameRange> parsed;
        // Position 0 means the message starts with this text; an accepted text would return "" and
        // fail here too.
        EXPECT_EQ(parseFrameRanges(c.text, parsed).find(c.problem), 0u) << c.text;
    }
}

// The frames outside the ranges still run (for the state of the frames kept) but are neither kept nor
// drawn; the warm-up before the video's first frame is untouched.
TEST(PiecePlan, OnlyTheRangesFramesAreKept) {
    std::vector<ScheduledFrame> frames{{0, -1, false}, {10, 0, true}, {20, 1, true}, {30, 2, true},
                                       {40, 3, true},  {50, 4, true}, {60, 5, true}};
    keepOnlyRanges(frames, {{1, 3}, {4, 5}});
    // Indexed like frames, while the ranges count video frames: {1, 3} keeps 1 and 2, and {4, 5}
    // keeps only 4.
    const int kept[] = {-1, -1, 1, 2, -1, 4, -1};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].keep, kept[i]) << "frame " << i;
        EXPECT_EQ(frames[i].drawn, kept[i] >= 0) << "frame " << i;
    }
}

} // namespace
