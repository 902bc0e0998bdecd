/*
 * Runs MusicPlayer through a missing soundtrack, a seek during playback and a repeated free. The
 * fixture makes a folder of its own the working directory, and a test that needs a soundtrack
 * copies the tone fixture there before init, which returns 0 on success and 1 when the file is
 * absent.
 */
#include "platform/music_player.h"
#include "tests/support/fresh_process.h"

#include <bass.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

// Runs a test in a fresh working directory, holding "vostra.mp3" or not, and in a fresh process: the
// audio library is initialised once per process, so only the first init of a process reaches the
// soundtrack.
class MusicPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name keeps the folders of different tests apart.
        folder = std::filesystem::temp_directory_path() /
                 ("music-player-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
    }
    void TearDown() override {
        // Leave the folder before deleting it: some systems refuse to remove the current
        // directory, and later tests need the previous one back.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    std::filesystem::path previous;
};

} // namespace

TEST_F(MusicPlayerTest, NoSoundtrackInTheWorkingDirectoryFails) {
    inFreshProcess([&] {
        MusicPlayer player;
        EXPECT_EQ(player.init(nullptr), 1);
        player.free();
    });
}

TEST_F(MusicPlayerTest, SeekToTheStartBeatThenThePositionFollowsPlayback) {
    inFreshProcess([&] {
        std::filesystem::copy_file(TONE_FIXTURE, folder / "vostra.mp3");
        MusicPlayer player;
        ASSERT_EQ(player.init(nullptr), 0);
        player.play();
        player.seek(1.875f);
        const float start = player.position();
        // Playback goes on between the seek and this read, so the position may already be a little
        // past 1.875.
        EXPECT_NEAR(start, 1.875f, 0.1f);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const float later = player.position();
        // The 300 ms sleep should add about 0.3 s. With a start of 1.875 the accepted range is
        // 2.025 to 2.475, which leaves room for coarse position updates and a late wake-up.
        EXPECT_GT(later, start + 0.15f);
        EXPECT_LT(later, start + 0.6f);
        player.free();
    });
}

TEST_F(MusicPlayerTest, ASecondFreeFreesNothing) {
    std::filesystem::copy_file(TONE_FIXTURE, folder / "vostra.mp3");
    MusicPlayer player;
    ASSERT_EQ(player.init(nullptr), 0);
    player.free();
    ASSERT_EQ(BASS_ErrorGetCode(), BASS_OK);
    player.free();
    // BASS keeps the error of its latest call, so a stale handle passed to BASS_StreamFree would
    // leave BASS_ERROR_HANDLE here.
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_OK) << "the freed handle went to the library again";
}
