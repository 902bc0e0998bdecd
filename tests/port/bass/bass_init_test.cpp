// The output device cannot be opened: what the player reports as "Can't initialize device".

#include <bass.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(BassInit, FailsWithoutAnOutputAndCanBeRetried) {
    // SDL reads this variable when its audio starts, so it is set before each BASS_Init it should
    // affect.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(BASS_Init(-1, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DRIVER);

    const std::string path = std::string(BASS_FIXTURES) + "/tone_3s.mp3";
    // The last call opens this same file, so the refusal here comes from the failed init and not
    // from the path.
    EXPECT_EQ(BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, 0), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The driver works now, but device 2 is refused. That refusal must not block the init after
    // it.
    EXPECT_FALSE(BASS_Init(2, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
    EXPECT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr));
    EXPECT_NE(BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, 0), 0u);
}
