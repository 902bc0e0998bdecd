#pragma once
// Pieces of a video, rendered on their own (piece_plan.h), joined into one video with the soundtrack
// laid once under the whole, through ffmpeg's concat demuxer: the pieces' frames are copied, not
// encoded again.

#include <string>
#include <vector>

struct JoinRequest {
    std::string ffmpeg;             // the program
    std::vector<std::string> files; // piece files, named for their frames, in any order
    std::string output;
    int fps = 30;
    double fromSeconds = 0.0; // show time of the first frame, where the soundtrack starts
    std::string audio;        // the soundtrack
};

// Empty on success, else what is wrong: the pieces must cover frames 0 … N − 1 without gap or overlap.
std::string joinPieces(const JoinRequest& request);

// The ffmpeg arguments that encode raw RGBA frames of this size into a piece file (video only), with a
// time base in which every frame lasts a whole number of ticks, so that the pieces join exactly.
std::vector<std::string> pieceEncoderArguments(int width, int height, int fps, const std::string& output);
