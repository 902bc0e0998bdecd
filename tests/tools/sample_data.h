/*
 * Builds the sample files from fixed seeds and plain arithmetic, so separate calls give equal
 * bytes and a test can regenerate a member instead of keeping it. One generator per kind of data
 * feeds the list at the end, whose names and sizes the tests refer to. Random values are reduced
 * with % and shifts because the standard fixes the output of mt19937 but not that of its
 * distributions.
 */
#pragma once
// Deterministic sample members for the packer's tests and benchmark: text, structured binary, random
// bytes, long runs, an empty file, data larger than the 1 MiB window, and 8-bit audio with 1 to 4
// interleaved channels.

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

// Names use forward slashes; a test that needs the archive's form converts them.
struct SampleMember {
    std::string name;
    std::vector<std::uint8_t> data;
};

inline std::vector<std::uint8_t> sampleText(std::size_t size, std::uint32_t seed) {
    static const char* const words[] = {"the",   "demo",   "scene", "light", "shadow",   "beat",  "camera",
                                        "glow",  "render", "of",    "and",   "a",        "bloom", "part",
                                        "noise", "depth",  "in",    "with",  "corridor", "tree"};
    std::mt19937 rng(seed);
    std::string text;
    while (text.size() < size) {
        text += words[rng() % 20];
        // About one word in nine ends a sentence and a line.
        text += rng() % 9 == 0 ? ".\n" : " ";
    }
    // The loop stops at or past the size, so the last word may be cut to reach it exactly.
    text.resize(size);
    return {text.begin(), text.end()};
}

// Each record is four 32-bit fields, lowest byte first, 16 bytes in all. For i = 40 the second
// field is 1600 % 977 = 623, written as 6F 02 00 00.
inline std::vector<std::uint8_t> sampleRecords(std::size_t count) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t fields[4] = {static_cast<std::uint32_t>(i),
                                         static_cast<std::uint32_t>(i * i % 977),
                                         0x3F800000u + static_cast<std::uint32_t>(i % 64) * 0x1000, 0};
        for (std::uint32_t f : fields)
            for (int b = 0; b < 4; ++b)
                out.push_back(static_cast<std::uint8_t>(f >> (8 * b)));
    }
    return out;
}

inline std::vector<std::uint8_t> sampleRandom(std::size_t size, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> out(size);
    for (std::uint8_t& b : out)
        b = static_cast<std::uint8_t>(rng() >> 24);
    return out;
}

// Run lengths go 1, 8, 57, 400, 2801 and so on, staying between 1 and 5003, so each pass adds at
// least one byte. The value is the low byte of the length, 144 for 400, and the last run is
// clipped to the size.
inline std::vector<std::uint8_t> sampleRuns(std::size_t size) {
    std::vector<std::uint8_t> out;
    for (std::uint32_t run = 1; out.size() < size; run = run * 7 % 5003 + 1)
        out.insert(out.end(), std::min<std::size_t>(run, size - out.size()), static_cast<std::uint8_t>(run));
    return out;
}

// Interleaved 8-bit channels, each a different smooth wave with a little noise.
inline std::vector<std::uint8_t> sampleAudio(int channels, std::size_t frames) {
    // Seeding with the channel count gives each file its own noise.
    std::mt19937 rng(static_cast<std::uint32_t>(channels));
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            const double t = static_cast<double>(i);
            // The two waves reach at most 115 together, so with the noise of 0 to 2 a sample stays
            // within 13 to 245 and does not wrap.
            const double wave =
                90 * std::sin(t * (0.013 + 0.007 * c)) + 25 * std::sin(t * (0.071 + 0.01 * c));
            out.push_back(
                static_cast<std::uint8_t>(128 + static_cast<int>(wave) + static_cast<int>(rng() % 3)));
        }
    return out;
}

// Larger than the window, with a repeat both inside and beyond its reach.
inline std::vector<std::uint8_t> sampleLarge() {
    std::vector<std::uint8_t> out = sampleText(300000, 7);
    // Text and random bytes make 1,100,000 bytes, already more than the window's 1,048,576.
    const std::vector<std::uint8_t> random = sampleRandom(800000, 8);
    out.insert(out.end(), random.begin(), random.end());
    out.insert(out.end(), out.begin(), out.begin() + 200000);
    return out;
}

// Tests look members up by these names and expect set methods for some of them, so a change here
// has to be matched there. Every call generates all the data again.
inline std::vector<SampleMember> sampleMembers() {
    return {
        {"text.txt", sampleText(200000, 1)},
        {"records.bin", sampleRecords(20000)},
        {"random.bin", sampleRandom(100000, 2)},
        {"runs.bin", sampleRuns(500000)},
        {"empty", {}},
        {"large.bin", sampleLarge()},
        {"audio1.raw", sampleAudio(1, 60000)},
        {"audio2.raw", sampleAudio(2, 40000)},
        {"audio3.raw", sampleAudio(3, 30000)},
        {"audio4.raw", sampleAudio(4, 30000)},
        {"folder/inner.txt", sampleText(5000, 3)},
    };
}
