#include "mp3_decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <cstdio>

namespace {

struct HandleDeleter {
    void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};
using HandlePtr = std::unique_ptr<mpg123_handle, HandleDeleter>;

constexpr int bytesPerSample = 2;

// Any rate and channel count, always 16-bit: the file's own format is found from its first frame.
void allowEveryRate(mpg123_handle* handle) {
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    mpg123_format_none(handle);
    for (std::size_t i = 0; i < rateCount; ++i) {
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
}

} // namespace

Mp3Decoder::Mp3Decoder(mpg123_handle* handle, long rate, int channels, std::int64_t lengthFrames)
    : handle(handle), rate_(rate), channels_(channels), lengthFrames_(lengthFrames) {}

Mp3Decoder::~Mp3Decoder() {
    mpg123_close(handle);
    mpg123_delete(handle);
}

Mp3Decoder::OpenResult Mp3Decoder::open(const char* path, std::unique_ptr<Mp3Decoder>& decoder) {
    decoder.reset();
    HandlePtr handle(mpg123_new(nullptr, nullptr));
    if (!handle) {
        return OpenResult::cannotOpen;
    }
    // Gapless: the length and positions are those of the encoded PCM, without the encoder's padding.
    // Never fuzzy: seeks land on the exact sample, using the frame index the scan below builds.
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    mpg123_param(handle.get(), MPG123_REMOVE_FLAGS, MPG123_FUZZY, 0.0);
    allowEveryRate(handle.get());
    if (mpg123_open(handle.get(), path) != MPG123_OK) {
        return OpenResult::cannotOpen;
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0) {
        return OpenResult::notMp3;
    }
    // Keep that format for the whole stream: later frames of another rate are resampled to it.
    mpg123_format_none(handle.get());
    mpg123_format(handle.get(), rate, channels, MPG123_ENC_SIGNED_16);
    if (mpg123_scan(handle.get()) != MPG123_OK) {
        return OpenResult::notMp3;
    }
    const off_t length = mpg123_length(handle.get());
    if (length <= 0) {
        return OpenResult::notMp3;
    }
    decoder.reset(new Mp3Decoder(handle.release(), rate, channels, length));
    return OpenResult::ok;
}

// Never past the length: a damaged header may claim fewer samples than the frames hold, and the
// stream's end must be the same for what is heard and for the position.
std::size_t Mp3Decoder::read(std::int16_t* pcm, std::size_t frames) {
    frames = std::min(frames, std::size_t(std::max<std::int64_t>(lengthFrames_ - nextFrame, 0)));
    const std::size_t frameBytes = std::size_t(channels_) * bytesPerSample;
    auto* out = reinterpret_cast<unsigned char*>(pcm);
    std::size_t filled = 0;
    const std::size_t wanted = frames * frameBytes;
    while (filled < wanted) {
        std::size_t done = 0;
        const int result = mpg123_read(handle, out + filled, wanted - filled, &done);
        filled += done;
        const bool more = result == MPG123_NEW_FORMAT || (result == MPG123_OK && done > 0);
        if (!more) {
            break;
        }
    }
    nextFrame += std::int64_t(filled / frameBytes);
    return filled / frameBytes;
}

bool Mp3Decoder::seek(std::int64_t frame) {
    if (mpg123_seek(handle, off_t(frame), SEEK_SET) < 0) {
        return false;
    }
    nextFrame = frame;
    return true;
}
