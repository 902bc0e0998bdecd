/*
 * Checks the BASS calls on small MP3 fixtures: opening, converting between bytes and seconds,
 * seeking, playing and freeing. The suite initialises the library once for all its tests, and each
 * stream made through open is recorded so that TearDown can free it. The playback tests start a
 * stream, sleep, and compare its position with the steady clock or with the known length of the
 * fixture, so they depend on audio being consumed in real time.
 */
#include <bass.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>

namespace {

const std::string fixtures = BASS_FIXTURES;
constexpr double bytesPerSecond = 44100.0 * 4.0;

class Bass : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The last argument 0 keeps a driver that the environment already names. The variable has
        // to be set before BASS_Init opens the device.
        setenv("SDL_AUDIODRIVER", "dummy", 0); // a machine without sound still plays, in real time
        // BASS_ERROR_ALREADY is accepted because an earlier user in the same process may have
        // initialised the library.
        ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr) || BASS_ErrorGetCode() == BASS_ERROR_ALREADY);
    }

    void TearDown() override {
        // The list may hold handles that a test has freed itself, or 0 from a failed open.
        // BASS_StreamFree only returns FALSE for those, and the result is ignored.
        for (HSTREAM stream : streams) {
            BASS_StreamFree(stream);
        }
    }

    HSTREAM open(const std::string& name) {
        const std::string path = fixtures + "/" + name;
        const HSTREAM stream = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, 0);
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns a handle. After a failure the test goes on with handle 0.
        EXPECT_NE(stream, 0u) << path << ": error " << BASS_ErrorGetCode();
        streams.push_back(stream);
        return stream;
    }

    static double seconds(HSTREAM stream) {
        // The conversion uses the stream's own format, so the result is right for the mono fixture
        // as well as for the stereo ones.
        return BASS_ChannelBytes2Seconds(stream, BASS_ChannelGetPosition(stream, BASS_POS_BYTE));
    }

    static void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    std::vector<HSTREAM> streams;
};

std::string writeFile(const std::string& name, const std::string& bytes) {
    const std::string path = testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string noiseBytes(std::size_t count) {
    // A fixed seed yields the same bytes on every run, so whether they happen to resemble an MP3
    // frame cannot change between runs.
    std::mt19937 random(7);
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = char(random() & 0xFF);
    }
    return bytes;
}

} // namespace

TEST_F(Bass, ReportsVersion24) {
    // The high word holds the API version and the low word the revision, which the shift drops.
    EXPECT_EQ(BASS_GetVersion() >> 16, BASSVERSION);
}

TEST_F(Bass, InitTwiceFails) {
    EXPECT_FALSE(BASS_Init(-1, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);
}

TEST_F(Bass, StreamCreateFileRefusesWhatIsNotAnMp3File) {
    struct Case {
        std::string path;
        int error;
        const char* what;
    };
    // Only a path that cannot be found gives FILEOPEN. A directory counts as content of the wrong
    // form, as does a readable file without MP3 audio.
    const Case cases[] = {
        {fixtures + "/missing.mp3", BASS_ERROR_FILEOPEN, "no such file"},
        {fixtures, BASS_ERROR_FILEFORM, "a directory"},
        {fixtures + "/tone.wav", BASS_ERROR_FILEFORM, "PCM audio in a WAV file"},
        {writeFile("empty.mp3", ""), BASS_ERROR_FILEFORM, "an empty file"},
        {writeFile("text.mp3", "not audio at all\n"), BASS_ERROR_FILEFORM, "text"},
        {writeFile("noise.mp3", noiseBytes(65536)), BASS_ERROR_FILEFORM, "random bytes"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BASS_StreamCreateFile(FALSE, c.path.c_str(), 0, 0, 0), 0u) << c.what;
        EXPECT_EQ(BASS_ErrorGetCode(), c.error) << c.what;
    }
}

TEST_F(Bass, SecondsAndBytesConvertInTheStreamsFormat) {
    const HSTREAM stereo = open("tone_3s.mp3");
    // 44100 frames a second of 4 bytes make 176400 bytes a second, so 1.875 s is 330750 bytes.
    // That is 82687.5 frames: the conversion does not round to a whole frame.
    EXPECT_EQ(BASS_ChannelSeconds2Bytes(stereo, 1.875), 330750u);
    EXPECT_EQ(BASS_ChannelSeconds2Bytes(stereo, 1.0), 176400u);
    EXPECT_EQ(BASS_ChannelBytes2Seconds(stereo, 330750), 1.875);
    EXPECT_EQ(BASS_ChannelBytes2Seconds(stereo, 529200), 3.0);

    const HSTREAM mono = open("mono_22k.mp3");
    // This stream has 22050 frames a second of 2 bytes, hence 44100 bytes a second.
    EXPECT_EQ(BASS_ChannelSeconds2Bytes(mono, 1.0), 44100u);
    EXPECT_EQ(BASS_ChannelBytes2Seconds(mono, 22050), 0.5);

    // Failure is QWORD(-1) rather than 0, because 0 is a valid position. The second case relies on
    // 12345 not being a live handle.
    EXPECT_EQ(BASS_ChannelSeconds2Bytes(stereo, -1.0), QWORD(-1));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
    EXPECT_EQ(BASS_ChannelSeconds2Bytes(12345, 1.0), QWORD(-1));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
}

TEST_F(Bass, SetPositionMovesToAWholeFrameWithinTheStream) {
    const HSTREAM stream = open("tone_3s.mp3");
    EXPECT_EQ(BASS_ChannelGetPosition(stream, BASS_POS_BYTE), 0u);
    EXPECT_TRUE(BASS_ChannelSetPosition(stream, 330750, BASS_POS_BYTE));
    // 330750 / 4 is 82687.5, so the seek goes down to frame 82687, which starts at byte 330748.
    EXPECT_EQ(BASS_ChannelGetPosition(stream, BASS_POS_BYTE), 330748u);
    EXPECT_TRUE(BASS_ChannelSetPosition(stream, 529200, BASS_POS_BYTE)); // the very end
    EXPECT_EQ(BASS_ChannelGetPosition(stream, BASS_POS_BYTE), 529200u);
    // One frame past the end is refused, and the refused seek leaves the position where it was.
    EXPECT_FALSE(BASS_ChannelSetPosition(stream, 529204, BASS_POS_BYTE));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_POSITION);
    EXPECT_EQ(BASS_ChannelGetPosition(stream, BASS_POS_BYTE), 529200u);
}

TEST_F(Bass, PlayingPositionAdvancesInRealTimeFromTheSeekPoint) {
    const HSTREAM stream = open("tone_3s.mp3");
    ASSERT_TRUE(BASS_ChannelPlay(stream, FALSE));
    ASSERT_TRUE(BASS_ChannelSetPosition(stream, BASS_ChannelSeconds2Bytes(stream, 1.875), BASS_POS_BYTE));
    const auto begin = std::chrono::steady_clock::now();
    // The clock is read just before the first position and just after the last, so elapsed covers
    // the whole span between the two reads.
    const double start = seconds(stream);
    EXPECT_NEAR(start, 1.875, 0.01);
    sleepMs(400);
    const double end = seconds(stream);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // Loose bounds: this checks that the position runs at the pace of time, not how precisely.
    EXPECT_NEAR(end - start, elapsed, 0.1) << "position went from " << start << " to " << end;
}

TEST_F(Bass, PositionStopsAtTheEndOfTheStreamAndTheChannelStops) {
    const HSTREAM stream = open("tone_half_s.mp3");
    EXPECT_EQ(BASS_ChannelIsActive(stream), BASS_ACTIVE_STOPPED) << "not played yet";
    ASSERT_TRUE(BASS_ChannelPlay(stream, FALSE));
    sleepMs(300);
    const QWORD during = BASS_ChannelGetPosition(stream, BASS_POS_BYTE);
    EXPECT_GT(during, 0u);
    // Half a second is 88200 bytes. After 300 ms about 52920 should have played, well short of the
    // end.
    EXPECT_LT(during, 88200u);
    EXPECT_EQ(BASS_ChannelIsActive(stream), BASS_ACTIVE_PLAYING);
    // In total 800 ms have now passed, more than the stream lasts, so the position must rest on
    // its length.
    sleepMs(500);
    EXPECT_EQ(BASS_ChannelGetPosition(stream, BASS_POS_BYTE), 88200u);
    EXPECT_EQ(BASS_ChannelIsActive(stream), BASS_ACTIVE_STOPPED);
    // A further wait shows that the position neither runs on past the end nor wraps to the start.
    sleepMs(100);
    EXPECT_EQ(BASS_ChannelGetPosition(stream, BASS_POS_BYTE), 88200u);
    // The stream stopped by running out, not by a call, so moving it off the end makes it active
    // again without another BASS_ChannelPlay.
    ASSERT_TRUE(BASS_ChannelSetPosition(stream, 0, BASS_POS_BYTE));
    EXPECT_EQ(BASS_ChannelIsActive(stream), BASS_ACTIVE_PLAYING) << "a seek back plays on";
    ASSERT_TRUE(BASS_StreamFree(stream));
    // BASS_ChannelIsActive has no failure value of its own: a freed handle reads as stopped, and
    // only the error code tells the two apart.
    EXPECT_EQ(BASS_ChannelIsActive(stream), BASS_ACTIVE_STOPPED);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
}

TEST_F(Bass, StreamOfAnotherFormatPlaysInRealTimeInItsOwnUnits) {
    const HSTREAM stream = open("mono_22k.mp3");
    ASSERT_TRUE(BASS_ChannelPlay(stream, FALSE));
    const auto begin = std::chrono::steady_clock::now();
    sleepMs(300);
    const double position = seconds(stream);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // The stream starts at 0, so its position compares directly with the elapsed time. If it were
    // consumed at 176400 bytes a second, 300 ms would read as 1.2 s.
    EXPECT_NEAR(position, elapsed, 0.1);
}

TEST_F(Bass, RestartPlaysFromTheBeginning) {
    const HSTREAM stream = open("tone_3s.mp3");
    ASSERT_TRUE(BASS_ChannelSetPosition(stream, BASS_ChannelSeconds2Bytes(stream, 2.0), BASS_POS_BYTE));
    // TRUE asks for a restart, which overrides the seek above; with FALSE the position would be
    // about 2.0.
    ASSERT_TRUE(BASS_ChannelPlay(stream, TRUE));
    EXPECT_LT(seconds(stream), 0.1);
}

TEST_F(Bass, FreedStreamIsGone) {
    const HSTREAM stream = open("tone_3s.mp3");
    ASSERT_TRUE(BASS_ChannelPlay(stream, FALSE));
    EXPECT_TRUE(BASS_StreamFree(stream));
    EXPECT_EQ(BASS_ChannelGetPosition(stream, BASS_POS_BYTE), QWORD(-1));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    EXPECT_FALSE(BASS_ChannelPlay(stream, FALSE));
    EXPECT_FALSE(BASS_StreamFree(stream));
}

TEST_F(Bass, OnlyWholeFilesAreOpened) {
    const std::string path = fixtures + "/tone_3s.mp3";
    // The first call asks for a stream from memory, the second for one that starts at byte 100.
    // The error code checked below belongs to the second call.
    EXPECT_EQ(BASS_StreamCreateFile(TRUE, path.c_str(), 0, 0, 0), 0u);
    EXPECT_EQ(BASS_StreamCreateFile(FALSE, path.c_str(), 100, 0, 0), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_NOTAVAIL);
}
