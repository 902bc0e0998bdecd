#pragma once
// Which sample frame of a stream is being heard. Every buffer handed to the output is recorded with
// the time its first frame reaches the listener (hand-over time plus the output's latency); from then
// the position advances at the output rate until the buffer is used up. A stalled output therefore
// freezes the position instead of running ahead of the sound.
//
// Buffers are recorded by the audio thread and the position is read by others; neither allocates.

#include <array>
#include <cstdint>
#include <mutex>

class PlaybackClock {
public:
    // Frames are handed over at outputRate and counted in the stream's own streamRate.
    PlaybackClock(std::int64_t outputRate, std::int64_t streamRate);

    // Forgets every buffer handed over: the stream now continues from streamFrame (after a seek).
    void restart(std::int64_t streamFrame);
    void handedOver(std::int64_t audibleAtNs, std::int64_t outputFrames);
    // The stream frame being heard at nowNs.
    std::int64_t heard(std::int64_t nowNs) const;

private:
    struct Buffer {
        std::int64_t audibleAtNs;  // when its first frame is heard
        std::int64_t firstFrame;   // output frames handed over before it, since the restart
        std::int64_t outputFrames; // its length
    };
    static constexpr std::size_t bufferCount = 8; // well beyond the buffers an output holds at once

    std::int64_t heardOutputFrames(std::int64_t nowNs) const;

    const std::int64_t outputRate;
    const std::int64_t streamRate;
    mutable std::mutex mutex;
    std::array<Buffer, bufferCount> buffers{};
    std::size_t newest = 0;        // index of the latest buffer
    std::size_t recorded = 0;      // buffers held, at most bufferCount
    std::int64_t originFrame = 0;  // stream frame at the restart
    std::int64_t handedFrames = 0; // output frames handed over since the restart
};
