#pragma once
// The soundtrack "vostra.mp3" from the working directory, played through the audio library; its
// play position is the show's time when music is on.

#include <windows.h>

#include <cstdint>

class MusicPlayer {
public:
    // 0 when the stream is open; 1 after a wrong library version, no output device, or no file (the
    // first two show their own message).
    int init(const HWND& window);
    void play();
    void seek(const float& seconds);
    float position();
    // The stream has been heard to its end (or never played).
    bool ended();
    void free();

private:
    std::uint32_t stream = 0; // the library's stream handle; 0 when none exists
};
