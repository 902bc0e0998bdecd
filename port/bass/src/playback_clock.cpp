/*
 * Turns a time into the stream frame being heard, from a ring of the latest buffers handed over.
 * The newest buffer already audible gives a count of output frames, which is scaled to the
 * stream's rate and added to the frame set by restart. One mutex guards this state between the
 * audio thread and readers.
 */
#include "playback_clock.h"

#include <algorithm>

namespace {

constexpr std::int64_t nsPerSecond = 1'000'000'000;

}

PlaybackClock::PlaybackClock(std::int64_t outputRate, std::int64_t streamRate)
    : outputRate(outputRate), streamRate(streamRate) {}

void PlaybackClock::restart(std::int64_t streamFrame) {
    const std::lock_guard lock(mutex);
    recorded = 0;
    originFrame = streamFrame;
    handedFrames = 0;
}

void PlaybackClock::handedOver(std::int64_t audibleAtNs, std::int64_t outputFrames) {
    const std::lock_guard lock(mutex);
    newest = (newest + 1) % bufferCount;
    buffers[newest] = {audibleAtNs, handedFrames, outputFrames};
    recorded = std::min(recorded + 1, bufferCount);
    handedFrames += outputFrames;
}

// The caller must hold the mutex.
std::int64_t PlaybackClock::heardOutputFrames(std::int64_t nowNs) const {
    for (std::size_t age = 0; age < recorded; ++age) {
        const Buffer& buffer = buffers[(newest + bufferCount - age) % bufferCount];
        if (buffer.audibleAtNs <= nowNs) {
            const std::int64_t elapsedNs = nowNs - buffer.audibleAtNs;
            // At 44100 Hz, 10 ms into a 1024-frame buffer counts 441 frames; from about 23.2 ms on
            // it stays at 1024.
            const bool usedUp = elapsedNs >= buffer.outputFrames * nsPerSecond / outputRate;
            return buffer.firstFrame + (usedUp ? buffer.outputFrames : elapsedNs * outputRate / nsPerSecond);
        }
    }
    // Nothing audible yet; with a full record, the oldest buffer's start is the earliest known.
    return recorded == bufferCount ? buffers[(newest + 1) % bufferCount].firstFrame : 0;
}

std::int64_t PlaybackClock::heard(std::int64_t nowNs) const {
    const std::lock_guard lock(mutex);
    return originFrame + heardOutputFrames(nowNs) * streamRate / outputRate;
}
