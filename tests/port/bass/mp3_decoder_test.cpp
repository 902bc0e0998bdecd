/*
 * Checks an MP3 decoder by its reported format and length, its seek accuracy and its refusals.
 * Tests on fixtures get a decoder from one helper and hand it to another that reads on to the end,
 * so a decoder's read position carries over between calls. The sample counts are expected to equal
 * the reported length exactly.
 */
#include "mp3_decoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string fixtures = BASS_FIXTURES;

// A failed open is recorded without stopping here, since fatal assertions need a void function.
// Callers must assert the pointer before using it.
std::unique_ptr<Mp3Decoder> opened(const std::string& name) {
    std::unique_ptr<Mp3Decoder> decoder;
    EXPECT_EQ(Mp3Decoder::open((fixtures + "/" + name).c_str(), decoder), Mp3Decoder::OpenResult::ok);
    return decoder;
}

std::vector<std::int16_t> decodeAll(Mp3Decoder& decoder) {
    // The 4096 spare frames let a decoder that runs past its length show up in the result's size
    // instead of being cut off at the expected count.
    std::vector<std::int16_t> pcm(std::size_t(decoder.lengthFrames() + 4096) *
                                  std::size_t(decoder.channels()));
    const std::size_t frames = decoder.read(pcm.data(), pcm.size() / std::size_t(decoder.channels()));
    pcm.resize(frames * std::size_t(decoder.channels()));
    return pcm;
}

} // namespace

TEST(Mp3Decoder, LengthIsTheEncodedSamplesWithoutPadding) {
    const auto stereo = opened("tone_3s.mp3");
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->rate(), 44100);
    EXPECT_EQ(stereo->channels(), 2);
    EXPECT_EQ(stereo->lengthFrames(), 3 * 44100);
    EXPECT_EQ(decodeAll(*stereo).size(), std::size_t(3 * 44100 * 2));

    const auto mono = opened("mono_22k.mp3");
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->rate(), 22050);
    EXPECT_EQ(mono->channels(), 1);
    EXPECT_EQ(mono->lengthFrames(), 22050);
}

TEST(Mp3Decoder, SeekLandsOnTheSampleThatContinuousDecodingReaches) {
    const auto decoder = opened("tone_3s.mp3");
    ASSERT_TRUE(decoder);
    const std::vector<std::int16_t> whole = decodeAll(*decoder);
    // The targets jump forwards and backwards, so each seek starts from a position left by the
    // previous read.
    for (std::int64_t frame : {82687, 1, 44100 * 2 + 577, 0}) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(decoder->seek(frame));
        std::vector<std::int16_t> part(2 * 2000);
        ASSERT_EQ(decoder->read(part.data(), 2000), 2000u);
        int worst = 0;
        for (std::size_t i = 0; i < part.size(); ++i) {
            worst = std::max(worst, std::abs(part[i] - whole[std::size_t(frame) * 2 + i]));
        }
        EXPECT_LE(worst, 2) << "seeking must not shift the signal by even one sample";
    }
}

TEST(Mp3Decoder, StopsAtItsLengthWhereTheFramesHoldMore) {
    // Found by fuzzing: the scan counts one frame of 1152 samples, decoding yields 1298.
    const std::string path = testing::TempDir() + "frames_beyond_length.mp3";
    // The explicit 13 keeps the zero bytes inside the literal. The temporary stream closes at the
    // end of the statement, so the file is complete before it is opened.
    std::ofstream(path, std::ios::binary)
        << std::string("\xff\xff\x02\x00I\xff\xff\x00\x00\xff\xff\x08U", 13);
    std::unique_ptr<Mp3Decoder> decoder;
    ASSERT_EQ(Mp3Decoder::open(path.c_str(), decoder), Mp3Decoder::OpenResult::ok);
    EXPECT_EQ(decodeAll(*decoder).size(), std::size_t(decoder->lengthFrames() * decoder->channels()));
}

TEST(Mp3Decoder, RefusesMissingAndNonMp3Files) {
    std::unique_ptr<Mp3Decoder> decoder;
    EXPECT_EQ(Mp3Decoder::open((fixtures + "/missing.mp3").c_str(), decoder),
              Mp3Decoder::OpenResult::cannotOpen);
    EXPECT_EQ(Mp3Decoder::open((fixtures + "/tone.wav").c_str(), decoder), Mp3Decoder::OpenResult::notMp3);
    EXPECT_FALSE(decoder);
}
