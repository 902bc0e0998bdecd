#pragma once
// An MP3 file decoded to signed 16-bit PCM at its own rate and channel count, with sample-exact
// seeking and gapless length (the encoder's delay and padding removed).

#include <cstddef>
#include <cstdint>
#include <memory>

struct mpg123_handle_struct;

class Mp3Decoder {
public:
    enum class OpenResult {
        ok,
        cannotOpen, // missing or unreadable file
        notMp3,     // no MPEG audio frames found
    };

    static OpenResult open(const char* path, std::unique_ptr<Mp3Decoder>& decoder);
    ~Mp3Decoder();
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    long rate() const { return rate_; }
    int channels() const { return channels_; }
    std::int64_t lengthFrames() const { return lengthFrames_; }

    // Decodes up to frames sample frames (interleaved); fewer only at the end of the stream (its length)
    // or where it cannot be decoded further.
    std::size_t read(std::int16_t* pcm, std::size_t frames);
    // Positions the next read at the given sample frame.
    bool seek(std::int64_t frame);

private:
    Mp3Decoder(mpg123_handle_struct* handle, long rate, int channels, std::int64_t lengthFrames);

    mpg123_handle_struct* handle;
    long rate_;
    int channels_;
    std::int64_t lengthFrames_;
    std::int64_t nextFrame = 0; // the frame the next read starts with
};
