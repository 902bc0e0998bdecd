/*
 * Plays one soundtrack through BASS and translates between its byte positions and the show's
 * seconds. init must return 0 before the playing and position calls are of use, because they pass
 * on the stream handle it stores.
 */
#include "music_player.h"

#include <bass.h>

#include <string>

namespace {

constexpr DWORD expectedVersion = 0x0204;
constexpr DWORD outputRate = 44100;
const wchar_t* const soundtrackName = L"vostra.mp3";

// A source length of -1 makes the count include the terminator, so the string's size is one more
// than the text: 11 for the ten characters of vostra.mp3.
std::string ansiName(const wchar_t* wide) {
    const int length = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

} // namespace

int MusicPlayer::init(const HWND& window) {
    // Only the high word is compared: 0x02040000 gives 0x0204, and the low bytes for revision and
    // build may differ.
    if ((BASS_GetVersion() >> 16) != expectedVersion) {
        MessageBoxW(nullptr, L"An incorrect version of BASS.DLL was loaded", nullptr, MB_ICONERROR);
        return 1;
    }
    if (!BASS_Init(-1, outputRate, 0, window, nullptr)) {
        MessageBoxW(nullptr, L"Can't initialize device", nullptr, MB_ICONERROR);
        return 1;
    }
    const std::string name = ansiName(soundtrackName);
    stream = BASS_StreamCreateFile(FALSE, name.c_str(), 0, 0, 0);
    return stream != 0 ? 0 : 1;
}

void MusicPlayer::play() {
    BASS_ChannelPlay(stream, FALSE);
}

void MusicPlayer::seek(const float& seconds) {
    BASS_ChannelSetPosition(stream, BASS_ChannelSeconds2Bytes(stream, static_cast<double>(seconds)),
                            BASS_POS_BYTE);
}

float MusicPlayer::position() {
    return static_cast<float>(
        BASS_ChannelBytes2Seconds(stream, BASS_ChannelGetPosition(stream, BASS_POS_BYTE)));
}

bool MusicPlayer::ended() {
    return BASS_ChannelIsActive(stream) == BASS_ACTIVE_STOPPED;
}

// The handle is forgotten with its stream: a second call frees nothing (the library may have handed
// the same number to another stream by then).
void MusicPlayer::free() {
    if (stream != 0)
        BASS_StreamFree(stream);
    stream = 0;
}
