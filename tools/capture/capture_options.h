#pragma once
// The capture tool's command line.

#include "piece_plan.h"

#include <string>
#include <vector>

struct CaptureOptions {
    enum class Mode { frames, video, join, help };
    Mode mode = Mode::help;
    std::string output; // folder of PNGs, or the video file
    std::vector<double> beats;
    int width = 1280;
    int height = 720;
    int fps = 30;
    double fromBeat = -1.0;              // negative: the show's start
    double toBeat = -1.0;                // negative: the show's end
    std::string audio;                   // empty: vostra.mp3 beside the program
    bool drawEveryFrame = false;         // draw the frames before a kept one too, as the show itself does
    int jobs = 0;                        // video: processes rendering pieces; 0: the machine's default
    std::vector<FrameRange> frameRanges; // video: only these frames, one piece file each, no soundtrack
    int progressFd = -1;                 // a job's report descriptor (capture_jobs.h), or -1
    std::vector<std::string> pieces;     // join: the piece files
};

// Empty on success, else one line saying what is wrong.
std::string parseCaptureOptions(const std::vector<std::string>& arguments, CaptureOptions& options);

extern const char* const captureUsage;
