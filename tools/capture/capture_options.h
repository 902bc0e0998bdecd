#pragma once
// The capture tool's command line.

#include <string>
#include <vector>

struct CaptureOptions {
    enum class Mode { frames, video, help };
    Mode mode = Mode::help;
    std::string output; // folder of PNGs, or the video file
    std::vector<double> beats;
    int width = 1280;
    int height = 720;
    int fps = 30;
    double fromBeat = -1.0;      // negative: the show's start
    double toBeat = -1.0;        // negative: the show's end
    std::string audio;           // empty: vostra.mp3 beside the program
    bool drawEveryFrame = false; // draw the frames before a kept one too, as the show itself does
};

// Empty on success, else one line saying what is wrong.
std::string parseCaptureOptions(const std::vector<std::string>& arguments, CaptureOptions& options);

extern const char* const captureUsage;
