/*
 * Turns high-resolution counter readings into elapsed seconds, tick deltas and beats; start must
 * come before tick, because it sets the scales tick multiplies by.
 */
#include "demo_timer.h"

#include <windows.h>

namespace {

std::int64_t readCounter() {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

} // namespace

DemoTimer::DemoTimer(const float& offsetBeats) : offset(offsetBeats) {}

void DemoTimer::start(const float& tempo) {
    bpm = tempo;
    beatsPerSecond = tempo / 60.0f;
    // With an offset of 8 beats at 120 bpm, beatsPerSecond is 2 and the offset becomes 4 seconds.
    // The division happens in place, so start is meant for one call per timer.
    offset = offset / beatsPerSecond;
    LARGE_INTEGER counterFrequency{};
    QueryPerformanceFrequency(&counterFrequency);
    frequency = counterFrequency.QuadPart;
    secondsPerCount = 1.0 / static_cast<double>(frequency);
    startCounter = readCounter();
    currentCounter = startCounter;
}

std::uint32_t DemoTimer::tick() {
    if (!started) {
        startCounter = readCounter();
        currentCounter = startCounter;
        started = true;
    }
    previousCounter = currentCounter;
    currentCounter = readCounter();
    // The counters are subtracted as integers and scaled in double, so a large counter value costs
    // no precision before the narrowing to float.
    secondsValue = static_cast<float>(static_cast<double>(currentCounter - startCounter) * secondsPerCount +
                                      static_cast<double>(offset));
    deltaSecondsValue =
        static_cast<float>(static_cast<double>(currentCounter - previousCounter) * secondsPerCount);
    deltaBeatsValue = deltaSecondsValue * beatsPerSecond;
    return static_cast<std::uint32_t>(currentCounter - previousCounter);
}
