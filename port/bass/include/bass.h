#pragma once
// The audio library's interface for playing one MP3 stream from a file: version, output device, stream,
// play, byte positions and their conversion to seconds. Positions count bytes of the stream's 16-bit PCM
// in its own rate and channel count (176400 bytes a second for 44.1 kHz stereo); the position reported
// is the one being heard at the output, not merely decoded.
//
// Failures return FALSE, 0 or -1 as each function says; BASS_ErrorGetCode then tells which.

#include <windows.h>

using QWORD = std::uint64_t;
using HSTREAM = DWORD;

// The high word of BASS_GetVersion for version 2.4 (the whole version holds a byte each for major,
// minor, revision and build).
constexpr DWORD BASSVERSION = 0x0204;

constexpr DWORD BASS_POS_BYTE = 0;

constexpr int BASS_OK = 0;
constexpr int BASS_ERROR_MEM = 1;
constexpr int BASS_ERROR_FILEOPEN = 2;
constexpr int BASS_ERROR_DRIVER = 3;
constexpr int BASS_ERROR_HANDLE = 5;
constexpr int BASS_ERROR_POSITION = 7;
constexpr int BASS_ERROR_INIT = 8;
constexpr int BASS_ERROR_ALREADY = 14;
constexpr int BASS_ERROR_ILLPARAM = 20;
constexpr int BASS_ERROR_DEVICE = 23;
constexpr int BASS_ERROR_NOTAVAIL = 37;
constexpr int BASS_ERROR_FILEFORM = 41;

// The library's version; its high word is BASSVERSION.
DWORD BASS_GetVersion();

// Opens the output: device -1 is the default device (1, the first device, is the same here), freq its
// rate in Hz. flags, window and clsid are accepted and not used. Once per process.
BOOL BASS_Init(int device, DWORD freq, DWORD flags, HWND window, const void* clsid);

// Opens the MP3 file named by file (narrow text, UTF-8 here). Only whole files (mem FALSE, offset 0,
// length 0) with flags 0 are supported. Returns 0 when the file cannot be opened (BASS_ERROR_FILEOPEN) or
// holds no MP3 audio (BASS_ERROR_FILEFORM).
HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags);

// Starts or resumes playing; restart TRUE plays from the beginning.
BOOL BASS_ChannelPlay(DWORD handle, BOOL restart);

// Moves to the sample frame holding byte pos (mode BASS_POS_BYTE); past the end fails with
// BASS_ERROR_POSITION.
BOOL BASS_ChannelSetPosition(DWORD handle, QWORD pos, DWORD mode);

// The byte position being heard (mode BASS_POS_BYTE); it stops at the stream's length. -1 on failure.
QWORD BASS_ChannelGetPosition(DWORD handle, DWORD mode);

// Conversions in the stream's format; the byte count is rounded down. -1 on failure.
QWORD BASS_ChannelSeconds2Bytes(DWORD handle, double seconds);
double BASS_ChannelBytes2Seconds(DWORD handle, QWORD pos);

// Whether the channel is playing: BASS_ACTIVE_PLAYING from BASS_ChannelPlay until its end has been
// heard (a seek back starts it again), BASS_ACTIVE_STOPPED before and after, and for a handle of no
// stream (BASS_ERROR_HANDLE).
constexpr DWORD BASS_ACTIVE_STOPPED = 0;
constexpr DWORD BASS_ACTIVE_PLAYING = 1;
DWORD BASS_ChannelIsActive(DWORD handle);
// Stops the stream and frees it; the handle is no longer valid.
BOOL BASS_StreamFree(HSTREAM handle);

// The result of the latest call: BASS_OK or one of the BASS_ERROR_ codes.
int BASS_ErrorGetCode();
