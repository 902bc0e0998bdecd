#pragma once
// A progress bar on standard error: frames done of the total, frames per second and the time left.
// On a terminal it redraws one line; otherwise it writes a line at every tenth of the work.

#include <chrono>
#include <cstddef>
#include <string>

class ProgressBar {
public:
    ProgressBar(std::string label, std::size_t total);
    void advance(std::size_t done);
    void finish();

private:
    void draw(std::size_t done, bool last);

    std::string label;
    std::size_t total;
    bool terminal;
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::time_point lastDrawn;
    std::size_t lastTenth = 0;
    std::size_t done = 0;
};
