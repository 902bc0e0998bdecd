/*
 * Renders the two effect buses sample by sample, adding their output to what the stereo buffer
 * already holds. Both are built from circular delay lines whose outputs are read, filtered and fed
 * back into the lines. The loops run for the length of the send, so the buffer needs at least that
 * many frames, and a tail is heard only as far as the caller extends the send with silence.
 */
#include "space.h"

#include "filter.h"

#include <array>
#include <cmath>

namespace soundtrack {
namespace {

// A circular buffer with one shared position: read() before write() in the same step gives the
// value written length steps ago. The length must be at least 1.
class DelayLine {
public:
    explicit DelayLine(size_t length) : buffer(length, 0.0f) {}

    float read() const { return buffer[position]; }
    void write(float value) {
        buffer[position] = value;
        position = position + 1 == buffer.size() ? 0 : position + 1;
    }

private:
    std::vector<float> buffer;
    size_t position = 0;
};

// Schroeder all-pass: the feedback and feedforward gains match with opposite signs, so it smears a
// click over time without favouring any frequency.
class AllPass {
public:
    AllPass(size_t length, float gainValue) : line(length), gain(gainValue) {}

    float process(float input) {
        float delayed = line.read();
        float feed = input + gain * delayed;
        line.write(feed);
        return delayed - gain * feed;
    }

private:
    DelayLine line;
    float gain;
};

} // namespace

void addPingPongDelay(const std::vector<float>& send, float delaySeconds, float feedback, float sampleRate,
                      StereoBuffer& out) {
    // Rounded to the nearest sample: 0.375 s at 44100 Hz is 16537.5, giving 16538.
    size_t length = static_cast<size_t>(delaySeconds * sampleRate + 0.5f);
    DelayLine left(length);
    DelayLine right(length);
    OnePole dampLeft;
    OnePole dampRight;
    dampLeft.set(4500.0f / sampleRate);
    dampRight.set(4500.0f / sampleRate);
    for (size_t i = 0; i < send.size(); ++i) {
        float fromLeft = left.read();
        float fromRight = right.read();
        // The send enters the left line only and the lines feed each other, so echoes come left
        // after one length, right after two at feedback strength, left after three at feedback
        // squared. Feedback must stay below 1 to die out.
        left.write(send[i] + feedback * dampRight.process(fromRight));
        right.write(feedback * dampLeft.process(fromLeft));
        out.left[i] += fromLeft;
        out.right[i] += fromRight;
    }
}

void addHall(const std::vector<float>& send, float decaySeconds, float sampleRate, StereoBuffer& out) {
    constexpr size_t lineCount = 8;
    // Prime lengths at 44.1 kHz keep the lines' echoes from piling up on common multiples.
    constexpr std::array<size_t, lineCount> lengths{2333, 2531, 2741, 2903, 3121, 3331, 3547, 3803};
    float scale = sampleRate / 44100.0f;
    std::array<AllPass, 4> diffusers{
        AllPass(static_cast<size_t>(142 * scale), 0.7f), AllPass(static_cast<size_t>(107 * scale), 0.7f),
        AllPass(static_cast<size_t>(379 * scale), 0.7f), AllPass(static_cast<size_t>(277 * scale), 0.7f)};
    std::vector<DelayLine> lines;
    std::array<float, lineCount> decay{};
    std::array<OnePole, lineCount> damping{};
    for (size_t i = 0; i < lineCount; ++i) {
        size_t length = static_cast<size_t>(static_cast<float>(lengths[i]) * scale);
        lines.emplace_back(length);
        // Longer lines lose more per pass so that they all fade together. With a 2 s decay at 44.1
        // kHz, the 2333-sample line gets about 0.83 per pass, which multiplies to 0.001 (-60 dB)
        // after 2 s.
        decay[i] = std::pow(10.0f, -3.0f * static_cast<float>(length) / (sampleRate * decaySeconds));
        damping[i].set(4500.0f / sampleRate);
    }
    DelayLine preDelay(static_cast<size_t>(0.018f * sampleRate));
    std::array<float, lineCount> taps{};
    for (size_t i = 0; i < send.size(); ++i) {
        float input = preDelay.read();
        preDelay.write(send[i]);
        for (AllPass& diffuser : diffusers) {
            input = diffuser.process(input);
        }
        float sum = 0.0f;
        for (size_t j = 0; j < lineCount; ++j) {
            // All lines are read before one is written, since the mix below needs the full sum.
            taps[j] = damping[j].process(lines[j].read()) * decay[j];
            sum += taps[j];
        }
        // Subtracting a quarter of the sum from each tap is a reflection that keeps the total
        // energy: a lone tap of 1 returns as 0.75 in its own line and -0.25 in the other seven.
        // Loss therefore comes only from decay and damping.
        float householder = sum * (2.0f / lineCount);
        float left = 0.0f;
        float right = 0.0f;
        for (size_t j = 0; j < lineCount; ++j) {
            lines[j].write(taps[j] - householder + input * (j % 2 == 0 ? 0.5f : -0.5f));
            (j % 2 == 0 ? left : right) += taps[j] * (j % 4 < 2 ? 1.0f : -1.0f);
        }
        out.left[i] += left * 0.35f;
        out.right[i] += right * 0.35f;
    }
}

} // namespace soundtrack
