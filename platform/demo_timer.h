#pragma once
// The show's clock: seconds of the high-resolution counter from a start offset, and beats at a tempo.

#include <cstdint>

class DemoTimer {
public:
    explicit DemoTimer(const float& offsetBeats);

    void start(const float& bpm);
    // Time zero is the first tick, not start. Returns the low 32 bits of the counter difference.
    std::uint32_t tick();

    float deltaSeconds() const { return deltaSecondsValue; }
    float deltaBeats() const { return deltaBeatsValue; }
    float seconds() const { return secondsValue; }
    float beats() const { return secondsValue * beatsPerSecond; }

private:
    bool started = false;
    std::int64_t frequency = 0;       // counter counts per second
    std::int64_t previousCounter = 0; // counter at the previous tick
    std::int64_t currentCounter = 0;  // counter at the latest tick
    std::int64_t startCounter = 0;    // counter at time zero
    float offset;                     // in beats until start, in seconds afterwards
    float bpm = 0.0f;
    float beatsPerSecond = 0.0f;
    float deltaSecondsValue = 0.0f; // seconds between the last two ticks
    float deltaBeatsValue = 0.0f;
    float secondsValue = 0.0f; // elapsed counter time plus offset, at the latest tick
    double secondsPerCount = 0.0;
};
