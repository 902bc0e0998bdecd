/*
 * Turns audio files into interleaved 16-bit stereo samples and measures onsets, tempo, loudness
 * and alignment. Samples come from libmpg123, from the ffmpeg program through a pipe, or from a
 * WAV file; a failure is left in the error text and the sample rate stays 0, so check it before
 * computing an envelope, which divides by the rate. The envelope feeds both the onset picker and
 * the autocorrelation behind the tempo. The loudness and the lag search do without it.
 */
#include "audio_analysis.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

namespace {

// At 44.1 kHz a frame lasts 5.8 ms and a hop 1.45 ms. The sliding update in onsetEnvelope needs a
// hop no longer than the frame.
constexpr size_t frameLength = 256;
constexpr size_t hop = 64;

// Lets unique_ptr close and free the decoder on the early returns as well; the handle must be
// closed before it is deleted.
struct HandleCloser {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};

// The mono sum through a second-order high-pass at 400 Hz: short frames of bass notes swing in
// energy with their own waveform, and this keeps those swings out of the onsets.
std::vector<float> highPassedMono(const Pcm& pcm) {
    double w = 2.0 * 3.141592653589793 * 400.0 / static_cast<double>(pcm.sampleRate);
    // Dividing by the square root of two sets the quality factor to 1/sqrt(2), which gives a flat
    // pass band with no bump at the cutoff.
    double alpha = std::sin(w) / std::sqrt(2.0);
    double a0 = 1.0 + alpha;
    // Dividing by a0 here saves a division per sample. The three b values add up to zero, so a
    // constant offset in the input dies out.
    double b0 = (1.0 + std::cos(w)) / 2.0 / a0, b1 = -(1.0 + std::cos(w)) / a0, b2 = b0;
    double a1 = -2.0 * std::cos(w) / a0, a2 = (1.0 - alpha) / a0;
    std::vector<float> out(pcm.frames());
    // Zero history treats the time before the first sample as silence.
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        // 65536 is twice 32768: it averages the channels and scales to the range -1 to 1. A value
        // of 16384 in both gives 0.5.
        double x = (pcm.samples[2 * i] + pcm.samples[2 * i + 1]) / 65536.0;
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        out[i] = static_cast<float>(y);
    }
    return out;
}

double correlationAtLag(const std::vector<float>& onset, size_t lag) {
    double sum = 0.0;
    for (size_t k = 0; k + lag < onset.size(); ++k) {
        sum += static_cast<double>(onset[k]) * static_cast<double>(onset[k + lag]);
    }
    // Divides by the number of pairs, as longer lags have fewer of them and would otherwise score
    // lower. The lag must be smaller than the envelope's size, or the unsigned difference is zero
    // or wraps.
    return sum / static_cast<double>(onset.size() - lag);
}

// Best lag in [first, last] with a parabolic refinement around the maximum.
double peakLag(const std::vector<float>& onset, size_t first, size_t last) {
    size_t best = first;
    // Onset strengths are not negative, so even a correlation of 0 beats this start. The strict
    // comparison below keeps the shortest of equal lags.
    double bestValue = -1.0;
    std::vector<double> values;
    for (size_t lag = first; lag <= last; ++lag) {
        values.push_back(correlationAtLag(onset, lag));
        if (values.back() > bestValue) {
            bestValue = values.back();
            best = lag;
        }
    }
    size_t i = best - first;
    // At either end of the range one neighbour is absent, so the whole lag is returned without
    // refinement.
    if (i == 0 || i + 1 == values.size()) {
        return static_cast<double>(best);
    }
    // Fits a parabola through the maximum and its neighbours. Values 1, 3, 2 give a denominator of
    // -3 and a shift of 0.5 * (1 - 2) / -3 = 0.17, towards the larger neighbour. Three equal
    // values would make the denominator zero.
    double denominator = values[i - 1] - 2.0 * values[i] + values[i + 1];
    double shift = denominator != 0.0 ? 0.5 * (values[i - 1] - values[i + 1]) / denominator : 0.0;
    return static_cast<double>(best) + shift;
}

} // namespace

// Standard error is not captured unless the command redirects it. The status is what pclose
// returns, an encoded wait status, so compare it with zero rather than with a particular exit
// code.
std::string runCommand(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return output;
    }
    std::vector<char> buffer(1 << 16);
    size_t count;
    // Reads to the end of the output before pclose waits, since a command blocked on a full pipe
    // would not finish.
    while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        output.append(buffer.data(), count);
    }
    status = pclose(pipe);
    return output;
}

Pcm decodeWithMpg123(const std::string& path) {
    Pcm pcm;
    int error = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleCloser> handle(mpg123_new(nullptr, &error));
    if (!handle) {
        pcm.error = "mpg123_new failed";
        return pcm;
    }
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_GAPLESS, 0.0);
    // Clears the accepted output formats so that the one added next is the only choice. The cast
    // to int16_t and the fixed sample rate below rely on it.
    mpg123_format_none(handle.get());
    mpg123_format(handle.get(), 44100, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open(handle.get(), path.c_str()) != MPG123_OK) {
        pcm.error = "cannot open " + path;
        return pcm;
    }
    std::vector<unsigned char> buffer(1 << 16);
    for (;;) {
        size_t done = 0;
        int result = mpg123_read(handle.get(), buffer.data(), buffer.size(), &done);
        const auto* begin = reinterpret_cast<const int16_t*>(buffer.data());
        // Samples are stored before the result is examined because the call that reports the end
        // may still deliver some. The count is in bytes, hence the halving.
        pcm.samples.insert(pcm.samples.end(), begin, begin + done / 2);
        if (result == MPG123_DONE) {
            break;
        }
        // MPG123_NEW_FORMAT announces the stream's format and is no failure.
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT) {
            pcm.error = mpg123_plain_strerror(result);
            return pcm;
        }
    }
    pcm.sampleRate = 44100;
    return pcm;
}

Pcm decodeWithFfmpeg(const std::string& path) {
    Pcm pcm;
    int status = 0;
    std::string bytes =
        runCommand("ffmpeg -v error -i '" + path + "' -f s16le -acodec pcm_s16le -ac 2 -ar 44100 -", status);
    if (status != 0) {
        pcm.error = "ffmpeg failed with status " + std::to_string(status);
        return pcm;
    }
    // Whole samples are counted, so an odd trailing byte would be dropped.
    pcm.samples.resize(bytes.size() / 2);
    std::memcpy(pcm.samples.data(), bytes.data(), pcm.samples.size() * 2);
    pcm.sampleRate = 44100;
    return pcm;
}

Pcm readWav(const std::string& path) {
    Pcm pcm;
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    constexpr size_t headerBytes = 44;
    // The size test comes first so that the comparisons stay inside the buffer; a file that cannot
    // be opened yields no bytes and ends here too. Finding "data" at 36 means that the format
    // chunk has 16 bytes (12 + 8 + 16) and nothing stands between the two chunks.
    if (bytes.size() < headerBytes || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 36, "data", 4) != 0) {
        pcm.error = "not a WAV file as the synthesiser writes it: " + path;
        return pcm;
    }
    // Takes everything after the header as samples, without consulting the chunk size stored
    // there.
    pcm.samples.resize((bytes.size() - headerBytes) / 2);
    std::memcpy(pcm.samples.data(), bytes.data() + headerBytes, pcm.samples.size() * 2);
    uint32_t rate;
    std::memcpy(&rate, bytes.data() + 24, 4);
    pcm.sampleRate = rate;
    return pcm;
}

OnsetEnvelope onsetEnvelope(const Pcm& pcm) {
    std::vector<float> mono = highPassedMono(pcm);
    OnsetEnvelope envelope;
    envelope.secondsPerValue = static_cast<double>(hop) / static_cast<double>(pcm.sampleRate);
    // Value 0 compares the frames starting at samples 0 and 64, and the samples new to the second
    // begin at 256, one frame length in.
    envelope.secondsOffset = static_cast<double>(frameLength) / static_cast<double>(pcm.sampleRate);
    double energy = 0.0;
    for (size_t i = 0; i < frameLength && i < mono.size(); ++i) {
        energy += static_cast<double>(mono[i]) * static_cast<double>(mono[i]);
    }
    // The small constant keeps the logarithm finite in digital silence.
    double previous = std::log(energy + 1e-9);
    // Slides the energy along instead of summing the frame again: the oldest hop leaves and the
    // newest enters, 128 samples touched rather than 256.
    for (size_t start = hop; start + frameLength <= mono.size(); start += hop) {
        for (size_t i = start - hop; i < start; ++i) {
            energy -= static_cast<double>(mono[i]) * static_cast<double>(mono[i]);
        }
        for (size_t i = start + frameLength - hop; i < start + frameLength; ++i) {
            energy += static_cast<double>(mono[i]) * static_cast<double>(mono[i]);
        }
        // Rounding in the repeated subtraction can leave a tiny negative energy, whose logarithm
        // would not be a number.
        double current = std::log(std::max(energy, 0.0) + 1e-9);
        // Falling energy counts as zero. A doubling gives ln 2, about 0.69.
        envelope.strength.push_back(static_cast<float>(std::max(0.0, current - previous)));
        previous = current;
    }
    return envelope;
}

std::vector<double> detectOnsets(const OnsetEnvelope& envelope) {
    const std::vector<float>& strength = envelope.strength;
    // At 44.1 kHz these are 7 and 345 values, so a peak is compared with 7 neighbours on either
    // side.
    long peakReach = std::lround(0.010 / envelope.secondsPerValue);
    long meanReach = std::lround(0.5 / envelope.secondsPerValue);
    long count = static_cast<long>(strength.size());
    // Running totals make the mean of any window one subtraction and one division, whatever its
    // width.
    std::vector<double> prefix(strength.size() + 1, 0.0);
    for (size_t k = 0; k < strength.size(); ++k) {
        prefix[k + 1] = prefix[k] + static_cast<double>(strength[k]);
    }
    std::vector<double> onsets;
    for (long k = 0; k < count; ++k) {
        // The window is cut off at both ends of the envelope and its mean divides by the length
        // that remains; last is exclusive.
        long first = std::max(0L, k - meanReach);
        long last = std::min(count, k + meanReach + 1);
        double mean = (prefix[static_cast<size_t>(last)] - prefix[static_cast<size_t>(first)]) /
                      static_cast<double>(last - first);
        float value = strength[static_cast<size_t>(k)];
        // The fixed floor of 0.25, a rise in energy of about 28 percent, keeps faint ripples out
        // where the surrounding mean is near zero.
        if (static_cast<double>(value) < std::max(0.25, 4.0 * mean)) {
            continue;
        }
        bool isPeak = true;
        for (long j = std::max(0L, k - peakReach); j <= std::min(count - 1, k + peakReach) && isPeak; ++j) {
            // An equal value earlier in the reach rules the candidate out, a later one does not,
            // so two equal peaks close together give one onset, the first.
            isPeak = j == k || strength[static_cast<size_t>(j)] < value ||
                     (strength[static_cast<size_t>(j)] == value && j > k);
        }
        if (isPeak) {
            // The new energy entered the frame somewhere in its newest hop: take the hop's middle.
            onsets.push_back(envelope.secondsOffset +
                             (static_cast<double>(k) + 0.5) * envelope.secondsPerValue);
        }
    }
    return onsets;
}

// The onsets must be ascending for the binary search. The candidates are the first onset at or
// after the time and the one before it; a tie goes to the later. For onsets 1.0 and 2.0 and a time
// of 1.4, the distance 0.4 beats 0.6 and the result is 1.0.
double nearestOnset(const std::vector<double>& onsets, double seconds) {
    auto after = std::lower_bound(onsets.begin(), onsets.end(), seconds);
    double best = std::numeric_limits<double>::infinity();
    if (after != onsets.end()) {
        best = *after;
    }
    if (after != onsets.begin() && seconds - *(after - 1) < std::abs(best - seconds)) {
        best = *(after - 1);
    }
    return best;
}

// At 44.1 kHz a beat of 128 BPM is about 323 values long, where one value more or less shifts the
// tempo by 0.4 BPM; over eight beats it is 0.05. The search reaches 6 values around eight times
// the first estimate, and the envelope must be longer than that.
double tempoBpm(const OnsetEnvelope& envelope) {
    double valuesPerMinute = 60.0 / envelope.secondsPerValue;
    auto lagOf = [&](double bpm) { return static_cast<size_t>(valuesPerMinute / bpm); };
    double beatLag = peakLag(envelope.strength, lagOf(180.0), lagOf(90.0));
    double eightBeats = peakLag(envelope.strength, static_cast<size_t>(8.0 * beatLag) - 6,
                                static_cast<size_t>(8.0 * beatLag) + 6);
    return 8.0 * valuesPerMinute / eightBeats;
}

double ffmpegIntegratedLoudness(const std::string& path) {
    int status = 0;
    std::string output = runCommand("ffmpeg -hide_banner -nostats -i '" + path +
                                        "' -af ebur128 -f null - 2>&1 | grep -A2 'Integrated loudness'",
                                    status);
    size_t at = output.find("I:");
    // The status is that of grep, the last command of the pipeline, so a failed ffmpeg run shows
    // up as a heading that was not found.
    if (status != 0 || at == std::string::npos) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return std::strtod(output.c_str() + at + 2, nullptr);
}

// Compares the left channels by a plain sum of products. A positive result means that b runs late
// against a. Where nothing scores above 0, as in silence, the strict comparison keeps the first
// lag tried, -maxLag, not 0.
long bestLag(const Pcm& a, const Pcm& b, size_t centre, long maxLag) {
    constexpr long window = 8192;
    long bestLagValue = 0;
    double bestScore = -std::numeric_limits<double>::infinity();
    for (long lag = -maxLag; lag <= maxLag; ++lag) {
        double score = 0.0;
        for (long i = -window / 2; i < window / 2; ++i) {
            // Signed indices let positions before the start be recognised; frames outside either
            // buffer add nothing to the score.
            long ia = static_cast<long>(centre) + i;
            long ib = ia + lag;
            if (ia < 0 || ib < 0 || static_cast<size_t>(ia) >= a.frames() ||
                static_cast<size_t>(ib) >= b.frames()) {
                continue;
            }
            score += static_cast<double>(a.samples[2 * static_cast<size_t>(ia)]) *
                     static_cast<double>(b.samples[2 * static_cast<size_t>(ib)]);
        }
        if (score > bestScore) {
            bestScore = score;
            bestLagValue = lag;
        }
    }
    return bestLagValue;
}
