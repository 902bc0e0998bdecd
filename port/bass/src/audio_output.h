#pragma once
// The output device and the streams it plays. The device's callback mixes every playing stream; the
// rest runs on the caller's thread, changing streams only while the callback is held off.

#include "stream.h"

#include <windows.h>

#include <SDL.h>

#include <map>
#include <memory>
#include <vector>

// Nanoseconds of the monotonic clock the callback stamps its buffers with.
std::int64_t monotonicNs();

class AudioOutput {
public:
    // Opens the default device at freq Hz, 16-bit stereo, and starts it. BASS_OK or an error code.
    int open(DWORD freq);
    bool isOpen() const { return device != 0; }
    const SDL_AudioSpec& format() const { return obtained; }

    DWORD add(std::unique_ptr<Stream> stream);
    bool remove(DWORD handle);
    Stream* find(DWORD handle) const;

    // Runs change while the callback cannot run, and returns its result.
    template <typename Change>
    auto whileHeld(Change change) {
        SDL_LockAudioDevice(device);
        auto result = change();
        SDL_UnlockAudioDevice(device);
        return result;
    }

private:
    static void SDLCALL fill(void* self, Uint8* out, int bytes);
    void mix(std::int16_t* out, std::size_t frames);

    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec obtained{};
    std::int64_t latencyNs = 0;    // one device buffer: what is queued ahead of the listener
    std::vector<std::int32_t> sum; // one callback's samples, summed over the streams
    std::map<DWORD, std::unique_ptr<Stream>> streams;
    DWORD nextHandle = 1;
};
