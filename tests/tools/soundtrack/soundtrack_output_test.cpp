// Properties of the soundtrack the build rendered: the MP3 next to the demo and the WAV it was
// encoded from. Both are decoded once for all tests.

#include "audio_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace {

constexpr double bpm = 128.0;
// At 128 BPM, 448 beats last 210 seconds.
constexpr double lengthBeats = 448.0;
constexpr long sampleRate = 44100;

// Assumes one constant tempo from sample 0 on: beat 8 falls on 3.75 s.
double secondsOf(double beat) {
    return beat * 60.0 / bpm;
}

// GoogleTest creates a new fixture object for each test, so the decoded audio is kept in static
// members. The tests share it and must not change it.
class SoundtrackOutput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        decoded = new Pcm(decodeWithMpg123(VOSTRA_SOUNDTRACK_MP3));
        rendered = new Pcm(readWav(VOSTRA_SOUNDTRACK_WAV));
        // Reads the decoded samples, so the decoding has to come first.
        onsets = new OnsetEnvelope(onsetEnvelope(*decoded));
    }
    static void TearDownTestSuite() {
        delete onsets;
        delete rendered;
        delete decoded;
    }

    static Pcm* decoded;
    static Pcm* rendered;
    static OnsetEnvelope* onsets;
};

Pcm* SoundtrackOutput::decoded = nullptr;
Pcm* SoundtrackOutput::rendered = nullptr;
OnsetEnvelope* SoundtrackOutput::onsets = nullptr;

// 210 s at 44100 Hz make 9261000 frames. Rounding rather than truncating keeps a floating-point
// error from losing a frame.
const size_t declaredFrames = static_cast<size_t>(std::llround(secondsOf(lengthBeats) * sampleRate));

TEST_F(SoundtrackOutput, DecodesWithMpg123ToTheRenderedLength) {
    ASSERT_EQ(decoded->error, "");
    ASSERT_EQ(rendered->error, "");
    // Compares both lengths with the declared one, not just with each other, so a render and an
    // MP3 cut short by the same amount would still fail.
    EXPECT_EQ(rendered->frames(), declaredFrames);
    EXPECT_EQ(decoded->frames(), declaredFrames);
    EXPECT_GE(secondsOf(lengthBeats), 202.5 + 3.0) << "the show ends at 202.5 s and needs a tail after it";
}

TEST_F(SoundtrackOutput, DecodesWithFfmpegToTheRenderedLength) {
    // A second, independent decoder shows that the length does not depend on how libmpg123 trims
    // the stream.
    Pcm peer = decodeWithFfmpeg(VOSTRA_SOUNDTRACK_MP3);
    ASSERT_EQ(peer.error, "");
    EXPECT_EQ(peer.frames(), declaredFrames);
}

// Encoder delay and padding are removed by the decoder: the decoded stream lines up with the
// rendered samples, so beat 0 is sample 0. Checked at strong transients across the track.
TEST_F(SoundtrackOutput, DecodedStreamLinesUpWithTheRenderedSamples) {
    for (double beat : {8.0, 56.0, 72.0, 198.5, 232.0, 328.0, 420.0}) {
        size_t centre = static_cast<size_t>(secondsOf(beat) * sampleRate);
        // An MP3 frame has 1152 samples, so a search of 1500 either way also finds an offset of a
        // whole frame. In a silent spot bestLag would return -1500, which is why the beats must
        // have a clear hit.
        EXPECT_EQ(bestLag(*rendered, *decoded, centre, 1500), 0) << "at beat " << beat;
    }
}

TEST_F(SoundtrackOutput, TempoMeasuredFromTheAudioIs128Bpm) {
    // This precision rests on the refinement over eight beats; a step of one value on a single
    // beat would already be about 0.4 BPM.
    EXPECT_NEAR(tempoBpm(*onsets), 128.0, 0.1);
}

// The beats the show accents (flashes, amplitude accents, part switches), each of which the music
// marks with a hit.
TEST_F(SoundtrackOutput, AccentsFallWithinTenMillisecondsOfTheirBeats) {
    const std::vector<double> accents = {
        8,     40,    56,    72,    84,    88,    100, 104, 120, 128, 132, 134, 136, 136.25, 139.25, 152, 160,
        164,   165.5, 168,   184,   198.5, 199,   200, 201, 202, 203, 204, 205, 206, 207,    208,    209, 210,
        211,   212,   213,   214,   215,   216,   218, 220, 222, 224, 226, 228, 230, 232,    240,    248, 256,
        257.5, 259,   260.5, 262.5, 263,   263.5, 264, 296, 300, 312, 320, 325, 327, 328,    352,    360};
    std::vector<double> detected = detectOnsets(*onsets);
    for (double beat : accents) {
        // With no onsets at all this is infinity, which fails the comparison below. Ten
        // milliseconds are about seven values of the envelope.
        double found = nearestOnset(detected, secondsOf(beat));
        EXPECT_NEAR(found, secondsOf(beat), 0.010) << "accent at beat " << beat;
    }
}

TEST_F(SoundtrackOutput, PeaksStayBelowFullScaleWithoutClipping) {
    // Both are checked because lossy coding can push decoded peaks above those of the render.
    for (const Pcm* pcm : {rendered, decoded}) {
        int peak = 0;
        size_t atFullScale = 0;
        for (int16_t sample : pcm->samples) {
            int magnitude = std::abs(static_cast<int>(sample));
            peak = std::max(peak, magnitude);
            // Counts 32767 and also the magnitude 32768 of the lowest sample value, so clipping on
            // either side is seen.
            atFullScale += magnitude >= 32767 ? 1 : 0;
        }
        EXPECT_EQ(atFullScale, 0u);
        // -0.1 dB corresponds to a magnitude of about 32393.
        EXPECT_LT(20.0 * std::log10(peak / 32768.0), -0.1);
    }
}

TEST_F(SoundtrackOutput, LoudnessIsAboutMinus14Lufs) {
    double loudness = ffmpegIntegratedLoudness(VOSTRA_SOUNDTRACK_MP3);
    // A loudness that could not be read arrives as NaN, which fails this comparison too.
    EXPECT_NEAR(loudness, -14.0, 1.0);
}

// Renders the same 20 beats, about 9.4 seconds, with one thread and with six, and compares the
// files byte for byte, so any dependence on the order in which threads finish would show.
TEST(SoundtrackRender, IsTheSameBytesWhateverTheThreadCount) {
    const std::string tool = SOUNDTRACK_TOOL;
    const std::string folder = ::testing::TempDir();
    std::vector<std::string> outputs;
    for (const char* threads : {"1", "6"}) {
        std::string mp3 = folder + "/excerpt-" + threads + ".mp3";
        int status = 0;
        runCommand("'" + tool + "' --from 216 --to 236 --threads " + threads + " --mp3 '" + mp3 + "' 2>&1",
                   status);
        // Ends the test on a failed render, since the comparison below needs both outputs.
        ASSERT_EQ(status, 0);
        std::ifstream file(mp3, std::ios::binary);
        outputs.emplace_back((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }
    // Two empty or truncated files would also be equal; the minimum size rules that out.
    ASSERT_GT(outputs[0].size(), 100000u);
    // Compares inside EXPECT_TRUE so that a failure does not print the binary contents.
    EXPECT_TRUE(outputs[0] == outputs[1]) << "renders differ";
}

} // namespace

namespace {

// The arguments are passed to the shell as written, so they must already be valid shell words.
struct CommandCase {
    const char* what;
    const char* arguments;
    const char* message; // expected in the tool's output
};

// Apart from the first row, an output file is named, so that the run gets past the usage message
// and reaches the mistake meant by the row.
const CommandCase refused[] = {
    {"no output file", "--from 0 --to 4", "usage: soundtrack"},
    {"unknown option", "--mp3 x.mp3 --loud 11", "cannot use --loud 11"},
    {"beat that is not a number", "--mp3 x.mp3 --from eight", "cannot use --from eight"},
    {"empty beat range", "--mp3 x.mp3 --from 100 --to 50", "beat range must be positive"},
    {"output folder that does not exist", "--mp3 /nonexistent/folder/x.mp3 --from 0 --to 1",
     "cannot create /nonexistent/folder/x.mp3"},
};

TEST(SoundtrackRender, RefusesBadArgumentsWithAMessageAndAFailureStatus) {
    for (const CommandCase& c : refused) {
        int status = 0;
        // Changes to the temporary folder first, so that the relative x.mp3 would land there if a
        // run were accepted after all. The tool's path is joined by literal concatenation, so the
        // macro has to be a string literal.
        std::string output = runCommand(
            "cd '" + ::testing::TempDir() + "' && '" SOUNDTRACK_TOOL "' " + c.arguments + " 2>&1", status);
        // Both are needed: a message with a success status would mislead scripts, and a bare
        // failure would not say what was wrong.
        EXPECT_NE(status, 0) << c.what;
        EXPECT_NE(output.find(c.message), std::string::npos) << c.what << ": " << output;
    }
}

} // namespace
