// soundtrack: renders the score and writes it as MP3 (and optionally WAV).
//
//   soundtrack --mp3 vostra.mp3 [--wav vostra.wav] [--from BEAT] [--to BEAT] [--threads N]
//
// The output depends only on the score and the beat range: same bytes on every run and machine.

#include "encode.h"
#include "master.h"
#include "mix.h"
#include "vostra_score.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr int sampleRate = 44100;
constexpr int mp3KilobitsPerSecond = 256;
// A constant seed keeps the dither identical between runs.
constexpr uint32_t ditherSeed = 0x0517e11u;

struct Arguments {
    std::string mp3;
    std::string wav;
    double fromBeat = 0.0;
    double toBeat = -1.0;
    unsigned threads = 6;
};

template <typename Number>
bool readNumber(std::string_view text, Number& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool readArguments(int argc, char** argv, Arguments& arguments) {
    // Options are taken as name and value pairs, and a repeated option overrides the earlier one.
    // The bound keeps i + 1 valid, so an unpaired last argument is left for the final check.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string_view name = argv[i];
        std::string_view value = argv[i + 1];
        bool ok = true;
        if (name == "--mp3") {
            arguments.mp3 = value;
        } else if (name == "--wav") {
            arguments.wav = value;
        } else if (name == "--from") {
            ok = readNumber(value, arguments.fromBeat);
        } else if (name == "--to") {
            ok = readNumber(value, arguments.toBeat);
        } else if (name == "--threads") {
            ok = readNumber(value, arguments.threads);
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "soundtrack: cannot use %s %s\n", argv[i], argv[i + 1]);
            return false;
        }
    }
    // argc includes the program's name, so complete pairs make it odd: --mp3 a.mp3 gives 3. At
    // least one output must have been named.
    return argc % 2 == 1 && !(arguments.mp3.empty() && arguments.wav.empty());
}

} // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    // Bad usage exits with 2, and failures after this point with 1.
    if (!readArguments(argc, argv, arguments)) {
        std::fprintf(
            stderr,
            "usage: soundtrack --mp3 OUT.mp3 [--wav OUT.wav] [--from BEAT] [--to BEAT] [--threads N]\n");
        return 2;
    }
    const soundtrack::Score& score = vostraScore();
    soundtrack::MixOptions options;
    options.sampleRate = static_cast<float>(sampleRate);
    options.fromBeat = arguments.fromBeat;
    options.toBeat = arguments.toBeat;
    options.threads = arguments.threads;
    options.progress = [](const std::string& step) {
        std::fprintf(stderr, "soundtrack: %s\n", step.c_str());
    };
    soundtrack::MixResult mix = soundtrack::mixScore(score, options);
    // The error must be checked before the audio is used.
    if (!mix.error.empty()) {
        std::fprintf(stderr, "soundtrack: %s\n", mix.error.c_str());
        return 1;
    }
    // Mastering has to come before the 16-bit conversion, so that the dither is added at the final
    // level. The returned gain is a linear factor; 2 is reported as 6.02 dB.
    float gain = soundtrack::master(mix.audio, score.loudnessLufs, score.ceilingDb, options.sampleRate);
    std::fprintf(stderr, "soundtrack: mastered (gain %.2f dB)\n",
                 20.0 * std::log10(static_cast<double>(gain)));
    // Both outputs are written from this one set of samples, so the WAV holds exactly what the MP3
    // encoder is given.
    std::vector<int16_t> samples = soundtrack::ditherTo16Bit(mix.audio, ditherSeed);
    if (!arguments.wav.empty()) {
        // The WAV goes first: if it fails the MP3 is not attempted, while a failed MP3 leaves a
        // finished WAV in place.
        if (std::string error = soundtrack::writeWav(arguments.wav, samples, sampleRate); !error.empty()) {
            std::fprintf(stderr, "soundtrack: %s\n", error.c_str());
            return 1;
        }
    }
    if (!arguments.mp3.empty()) {
        std::fprintf(stderr, "soundtrack: encoding %s\n", arguments.mp3.c_str());
        std::string error = soundtrack::writeMp3(arguments.mp3, samples, sampleRate, mp3KilobitsPerSecond);
        if (!error.empty()) {
            std::fprintf(stderr, "soundtrack: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
