#pragma once
// The spans of d3d9_pass_profile.h: a span ends, after a wait for the GL work queued in it, when work
// for another destination begins.

#include "d3d9_pass_profile.h"

#include <chrono>
#include <vector>

namespace d3d9port {

class PassProfiler {
public:
    bool active() const { return active_; }
    void start();
    std::vector<PassSpan> stop();
    // Work is about to be queued for this destination (counts zero); a span for another one ends first.
    void enter(const PassSpan& destination);
    void countDraw() { ++current_.draws; }
    void countClear() { ++current_.clears; }

private:
    void endSpan();

    bool active_ = false;
    bool open_ = false; // current_ is a span begun and not yet ended
    PassSpan current_;
    std::chrono::steady_clock::time_point spanStart_; // when the previous span's work had finished
    std::vector<PassSpan> spans_;
};

} // namespace d3d9port
