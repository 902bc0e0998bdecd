// What reaches the output, recorded by SDL's disk driver into a file and compared with the decoder's
// own samples.

#include "mp3_decoder.h"

#include <bass.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string fixtures = BASS_FIXTURES;

// Reads the recording as raw 16-bit samples with no header. A missing file gives an empty vector,
// and an odd last byte is dropped.
std::vector<std::int16_t> recorded(const char* path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

} // namespace

TEST(BassOutput, PlaysTheDecodedSamplesUnchanged) {
    const char* recording = BASS_RECORDING;
    // Clears away an earlier run's recording, which could otherwise be compared in place of this
    // one.
    std::remove(recording);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording, 1);
    const std::string path = fixtures + "/tone_half_s.mp3";
    ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr)) << BASS_ErrorGetCode();
    const HSTREAM stream = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, 0);
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(BASS_ChannelPlay(stream, FALSE));
    // Leaves 0.3 seconds beyond the half-second tone for the output to start and drain.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    BASS_StreamFree(stream);

    std::unique_ptr<Mp3Decoder> decoder;
    ASSERT_EQ(Mp3Decoder::open(path.c_str(), decoder), Mp3Decoder::OpenResult::ok);
    // A frame is one left and one right sample, hence twice as many samples as frames; read counts
    // in frames.
    std::vector<std::int16_t> expected(std::size_t(decoder->lengthFrames()) * 2);
    ASSERT_EQ(decoder->read(expected.data(), std::size_t(decoder->lengthFrames())), expected.size() / 2);

    const std::vector<std::int16_t> output = recorded(recording);
    std::size_t start = 0;
    // The output may write silence before the tone. If the first non-zero sample is at 1000 and
    // the decoded tone itself starts with 2 zeros, the tone began at 998.
    while (start < output.size() && output[start] == 0) {
        ++start;
    }
    std::size_t skipped = 0; // the tone may begin with zero samples, which the search passed over
    while (skipped < expected.size() && expected[skipped] == 0) {
        ++skipped;
    }
    ASSERT_GE(output.size(), start - skipped + expected.size()) << "the recording ends inside the tone";
    const std::vector<std::int16_t> played(output.begin() + std::ptrdiff_t(start - skipped),
                                           output.begin() +
                                               std::ptrdiff_t(start - skipped + expected.size()));
    // A plain truth check, so a mismatch does not print whole vectors of samples.
    EXPECT_TRUE(played == expected) << "the output differs from the decoded stream";
    // Left samples sit at even indices and right ones at odd, so both first non-zero samples must
    // have the same parity.
    EXPECT_EQ(start % 2, skipped % 2) << "left and right channels swapped";
}
