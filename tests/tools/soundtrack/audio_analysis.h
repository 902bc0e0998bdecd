#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Measurements of rendered and decoded audio for the soundtrack's tests.

struct Pcm {
    std::vector<int16_t> samples; // interleaved stereo
    long sampleRate = 0;
    std::string error; // empty when the file was read

    size_t frames() const { return samples.size() / 2; }
};

// Decodes an MP3 with libmpg123 (gapless: encoder delay and padding removed) to 16-bit stereo.
Pcm decodeWithMpg123(const std::string& path);
// Decodes with the ffmpeg program to 16-bit stereo at 44.1 kHz.
Pcm decodeWithFfmpeg(const std::string& path);
// Reads a 16-bit stereo WAV file as the synthesiser writes it.
Pcm readWav(const std::string& path);

// Onset strength: the rise of log energy above 400 Hz in 256-sample frames, one value per
// 64-sample hop; value k is the rise brought by the frame's newest hop, which begins at sample 256 + 64 k.
struct OnsetEnvelope {
    std::vector<float> strength;
    double secondsPerValue = 0.0;
    double secondsOffset = 0.0; // time of value 0
};
OnsetEnvelope onsetEnvelope(const Pcm& pcm);

// Onset times in seconds, ascending: peaks of the strength (the largest within 10 ms) that stand
// at least four times above its mean over the surrounding second.
std::vector<double> detectOnsets(const OnsetEnvelope& envelope);

// The onset nearest to a time; infinity when there are none.
double nearestOnset(const std::vector<double>& onsets, double seconds);

// Tempo from the envelope's autocorrelation: the best beat period between 90 and 180 BPM, refined
// on the period of eight beats.
double tempoBpm(const OnsetEnvelope& envelope);

// Integrated loudness reported by ffmpeg's ebur128 filter; NaN when it cannot be read.
double ffmpegIntegratedLoudness(const std::string& path);

// Lag (in frames, within ±maxLag) at which b best matches a around the given frame.
long bestLag(const Pcm& a, const Pcm& b, size_t centre, long maxLag);

// Runs a shell command and returns its standard output; exit status in status.
std::string runCommand(const std::string& command, int& status);
