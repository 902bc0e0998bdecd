/*
 * Implements the library's C interface over one process-wide BassLibrary. Apart from the version
 * and error queries, a call takes the mutex, checks its arguments or looks up its handle, acts,
 * and leaves the outcome in error. BASS_Init must have opened the output before a stream can be
 * created. Seeking and starting a stream run inside whileHeld, so the audio callback cannot see
 * them half done.
 */
#include <bass.h>

#include "audio_output.h"

#include <atomic>
#include <cmath>
#include <mutex>

namespace {

constexpr DWORD versionNumber = BASSVERSION << 16; // 2.4.0.0
constexpr QWORD failedPosition = QWORD(-1);

// The library's process-wide state. Calls from the program are serialised by mutex; the audio thread
// reaches the streams only through the output's callback.
struct BassLibrary {
    std::mutex mutex;
    AudioOutput output;
    // Atomic because BASS_ErrorGetCode reads it without taking the mutex.
    std::atomic<int> error{BASS_OK};
};

BassLibrary& library() {
    // Never destroyed: the audio thread may still be mixing while the process exits.
    static BassLibrary* const instance = new BassLibrary;
    return *instance;
}

// Stores the code and hands result back, so a failure is a single return. Result is deduced from
// the argument, hence the typed HSTREAM(0) in the callers.
template <typename Result>
Result reported(int error, Result result) {
    library().error = error;
    return result;
}

// Runs use on the stream behind handle with the library locked; a handle of no stream reports
// BASS_ERROR_HANDLE and returns failure.
template <typename Result, typename Use>
Result withStream(DWORD handle, Result failure, Use use) {
    BassLibrary& bass = library();
    // The mutex stays locked while use runs and is not recursive, so use must not call a BASS_
    // function that locks it again.
    const std::lock_guard lock(bass.mutex);
    Stream* stream = bass.output.find(handle);
    if (!stream) {
        return reported(BASS_ERROR_HANDLE, failure);
    }
    // Set before use runs, so that an error reported by use is not overwritten.
    bass.error = BASS_OK;
    return use(*stream);
}

} // namespace

DWORD BASS_GetVersion() {
    return versionNumber;
}

BOOL BASS_Init(int device, DWORD freq, DWORD, HWND, const void*) {
    BassLibrary& bass = library();
    const std::lock_guard lock(bass.mutex);
    if (bass.output.isOpen()) {
        return reported(BASS_ERROR_ALREADY, FALSE);
    }
    if (device != -1 && device != 1) {
        return reported(BASS_ERROR_DEVICE, FALSE);
    }
    if (freq == 0) {
        return reported(BASS_ERROR_ILLPARAM, FALSE);
    }
    const int error = bass.output.open(freq);
    return reported(error, error == BASS_OK ? TRUE : FALSE);
}

HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags) {
    BassLibrary& bass = library();
    const std::lock_guard lock(bass.mutex);
    if (!bass.output.isOpen()) {
        return reported(BASS_ERROR_INIT, HSTREAM(0));
    }
    if (mem || offset != 0 || length != 0 || flags != 0) {
        return reported(BASS_ERROR_NOTAVAIL, HSTREAM(0));
    }
    if (!file) {
        return reported(BASS_ERROR_FILEOPEN, HSTREAM(0));
    }
    std::unique_ptr<Mp3Decoder> decoder;
    switch (Mp3Decoder::open(static_cast<const char*>(file), decoder)) {
    case Mp3Decoder::OpenResult::ok:
        break;
    case Mp3Decoder::OpenResult::cannotOpen:
        return reported(BASS_ERROR_FILEOPEN, HSTREAM(0));
    case Mp3Decoder::OpenResult::notMp3:
        return reported(BASS_ERROR_FILEFORM, HSTREAM(0));
    }
    // The decoder moves into the stream, which is built for the output's format; if the stream is
    // not valid, both are freed on return.
    auto stream = std::make_unique<Stream>(std::move(decoder), bass.output.format());
    if (!stream->valid()) {
        return reported(BASS_ERROR_MEM, HSTREAM(0));
    }
    return reported(BASS_OK, bass.output.add(std::move(stream)));
}

BOOL BASS_ChannelPlay(DWORD handle, BOOL restart) {
    return withStream(handle, FALSE, [&](Stream& stream) {
        // Seek and play share one hold, so the callback cannot mix between them; a failed seek
        // returns before play.
        return library().output.whileHeld([&] {
            if (restart && !stream.seek(0)) {
                return reported(BASS_ERROR_POSITION, FALSE);
            }
            stream.play();
            return TRUE;
        });
    });
}

BOOL BASS_ChannelSetPosition(DWORD handle, QWORD pos, DWORD mode) {
    return withStream(handle, FALSE, [&](Stream& stream) {
        if (mode != BASS_POS_BYTE) {
            return reported(BASS_ERROR_NOTAVAIL, FALSE);
        }
        // Rounds down to a whole frame: with 4 bytes a frame, pos 10 gives frame 2. A frame equal
        // to the length is accepted, and the limit keeps the later cast to int64_t in range.
        const QWORD frame = pos / QWORD(stream.bytesPerFrame());
        if (frame > QWORD(stream.lengthFrames())) {
            return reported(BASS_ERROR_POSITION, FALSE);
        }
        const bool moved = library().output.whileHeld([&] { return stream.seek(std::int64_t(frame)); });
        return moved ? TRUE : reported(BASS_ERROR_POSITION, FALSE);
    });
}

QWORD BASS_ChannelGetPosition(DWORD handle, DWORD mode) {
    return withStream(handle, failedPosition, [&](const Stream& stream) {
        if (mode != BASS_POS_BYTE) {
            return reported(BASS_ERROR_NOTAVAIL, failedPosition);
        }
        return QWORD(stream.heardFrame(monotonicNs())) * QWORD(stream.bytesPerFrame());
    });
}

QWORD BASS_ChannelSeconds2Bytes(DWORD handle, double seconds) {
    return withStream(handle, failedPosition, [&](const Stream& stream) {
        // For 44.1 kHz stereo, 1.5 seconds give 1.5 × 44100 × 4 = 264600 bytes.
        const double bytes = std::floor(seconds * double(stream.rate()) * double(stream.bytesPerFrame()));
        // Written as a negated range so that NaN, which fails both comparisons, is refused along
        // with negative and too large values.
        if (!(bytes >= 0.0 && bytes < 0x1p63)) {
            return reported(BASS_ERROR_ILLPARAM, failedPosition);
        }
        return QWORD(bytes);
    });
}

double BASS_ChannelBytes2Seconds(DWORD handle, QWORD pos) {
    return withStream(handle, -1.0, [&](const Stream& stream) {
        return double(pos) / (double(stream.rate()) * double(stream.bytesPerFrame()));
    });
}

DWORD BASS_ChannelIsActive(DWORD handle) {
    return withStream(handle, BASS_ACTIVE_STOPPED, [&](const Stream& stream) {
        return stream.playingAt(monotonicNs()) ? BASS_ACTIVE_PLAYING : BASS_ACTIVE_STOPPED;
    });
}

BOOL BASS_StreamFree(HSTREAM handle) {
    BassLibrary& bass = library();
    const std::lock_guard lock(bass.mutex);
    return bass.output.remove(handle) ? reported(BASS_OK, TRUE) : reported(BASS_ERROR_HANDLE, FALSE);
}

// Reading does not clear the code; it stays until a later call stores another.
int BASS_ErrorGetCode() {
    return library().error;
}
