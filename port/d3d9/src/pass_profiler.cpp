/*
 * Splits the time from start to stop into back-to-back spans, one per run of work for a
 * destination, waiting for GL at each boundary so that work is timed in the span that queued it.
 */
#include "pass_profiler.h"

#include <epoxy/gl.h>

namespace d3d9port {

namespace {

bool sameDestination(const PassSpan& a, const PassSpan& b) {
    return a.kind == b.kind && a.target == b.target && a.targetCount == b.targetCount &&
           a.depthBound == b.depthBound;
}

} // namespace

void PassProfiler::start() {
    // Work queued earlier must not count towards the first span.
    glFinish();
    spans_.clear();
    open_ = false;
    active_ = true;
    spanStart_ = std::chrono::steady_clock::now();
}

std::vector<PassSpan> PassProfiler::stop() {
    if (open_)
        endSpan();
    active_ = false;
    return std::move(spans_);
}

void PassProfiler::enter(const PassSpan& destination) {
    if (open_ && sameDestination(current_, destination))
        return;
    if (open_)
        endSpan();
    current_ = destination;
    open_ = true;
}

void PassProfiler::endSpan() {
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    // Measured from the previous boundary: ends at 5 and 12 ms give 5 and 7.
    current_.milliseconds = std::chrono::duration<double, std::milli>(now - spanStart_).count();
    spanStart_ = now;
    spans_.push_back(current_);
    open_ = false;
}

} // namespace d3d9port
