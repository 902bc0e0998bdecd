// Speed of the soundtrack build step: the whole render (goal: under ten seconds) and the MP3
// encoding, measured against ffmpeg's LAME encoder on the same samples in the same run.

#include "encode.h"
#include "master.h"
#include "mix.h"
#include "vostra_score.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace {

constexpr int sampleRate = 44100;
constexpr double excerptFrom = 232.0; // the first drop: every instrument plays
constexpr double excerptTo = 296.0;

// Both encoder benchmarks take their input from here, so they compress the same 64 beats (232 to
// 296), mixed, mastered and dithered in the same way.
std::vector<int16_t> excerptSamples() {
    soundtrack::MixOptions options;
    options.fromBeat = excerptFrom;
    options.toBeat = excerptTo;
    soundtrack::MixResult mix = soundtrack::mixScore(vostraScore(), options);
    soundtrack::master(mix.audio, -14.0f, -1.5f, static_cast<float>(sampleRate));
    return soundtrack::ditherTo16Bit(mix.audio, 1);
}

std::string scratch(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

// The score is built once outside the timed loop. Each pass mixes afresh because mastering changes
// the mix in place, and a reused mix would be mastered twice.
void renderWholeScore(benchmark::State& state) {
    soundtrack::Score score = vostraScore();
    for (auto _ : state) {
        soundtrack::MixResult mix = soundtrack::mixScore(score, {});
        soundtrack::master(mix.audio, score.loudnessLufs, score.ceilingDb, static_cast<float>(sampleRate));
        benchmark::DoNotOptimize(mix.audio.left.data());
    }
    // Beats times 60 over bpm gives seconds of audio: 240 beats at 120 bpm are 120 s, so two
    // iterations count 240 s, which kIsRate divides by the elapsed time.
    state.counters["audio_s_per_s"] = benchmark::Counter(
        score.lengthBeats * 60.0 / score.bpm * state.iterations(), benchmark::Counter::kIsRate);
}

void encodeOurs(benchmark::State& state) {
    std::vector<int16_t> samples = excerptSamples();
    std::string path = scratch("soundtrack-bench-ours.mp3");
    for (auto _ : state) {
        // writeMp3 reports failure through a non-empty result. The time measured includes writing
        // the file, as it does for the peer.
        if (!soundtrack::writeMp3(path, samples, sampleRate, 256).empty()) {
            state.SkipWithError("encoding failed");
        }
    }
}

void encodePeer(benchmark::State& state) {
    std::string wav = scratch("soundtrack-bench.wav");
    std::string mp3 = scratch("soundtrack-bench-peer.mp3");
    // The samples are written before timing starts. After an error here the loop below runs no
    // iterations.
    if (!soundtrack::writeWav(wav, excerptSamples(), sampleRate).empty()) {
        state.SkipWithError("cannot write the samples");
    }
    // The bit rate matches the 256 given to writeMp3. Without -y ffmpeg would not simply overwrite
    // the file left by the previous iteration.
    std::string command =
        "ffmpeg -v error -y -i '" + wav + "' -c:a libmp3lame -b:a 256k -q:a 3 '" + mp3 + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("ffmpeg failed");
        }
    }
}

// Collects the real time of every run to print the ratio of our encoder to the peer's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> seconds;
};

} // namespace

// Wall-clock time is needed because ffmpeg works in a child process. The iteration count and the
// real-time setting become part of the run names, so the names looked up in main must change with
// them.
BENCHMARK(renderWholeScore)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();
BENCHMARK(encodeOurs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(encodePeer)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ours = reporter.seconds.find("encodeOurs/iterations:3/real_time");
    auto peer = reporter.seconds.find("encodePeer/iterations:3/real_time");
    // A command-line filter can leave out either encoder, and then no ratio is printed. Both times
    // are in milliseconds, so 300 against 200 prints 1.50.
    if (ours != reporter.seconds.end() && peer != reporter.seconds.end() && peer->second > 0.0) {
        std::printf("encoding time, ours / ffmpeg's libmp3lame: %.2f\n", ours->second / peer->second);
    }
    benchmark::Shutdown();
    return 0;
}
