/*
 * Writes interleaved 16-bit stereo to disk as PCM WAV or, through LAME, as MP3. Both writers build
 * the complete file in memory and pass it to writeAll, so a failed encoding never touches the
 * destination. Failures come back as text, and the owning pointers close the file and the encoder
 * on every return path.
 */
#include "encode.h"

#include <lame/lame.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string_view>

namespace soundtrack {
namespace {

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

struct LameCloser {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

// Shifting makes the result independent of the host's byte order: 44100 is 0xAC44 and starts with
// the bytes 44 AC.
void putLittleEndian(std::vector<unsigned char>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

std::string writeAll(const std::string& path, const std::vector<unsigned char>& bytes) {
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        return "cannot create " + path;
    }
    // fwrite may leave data in the stream's buffer, so the flush is checked too; a full disk may
    // show up only there.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
        std::fflush(file.get()) != 0) {
        return "cannot write " + path;
    }
    return {};
}

} // namespace

std::string writeWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRate) {
    // WAV sizes are 32-bit fields, so the samples and header together must stay below 4 GiB.
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<unsigned char> bytes;
    bytes.reserve(44 + dataBytes);
    for (char c : std::string_view("RIFF")) {
        bytes.push_back(static_cast<unsigned char>(c));
    }
    // This size counts what follows the field: 36 more header bytes plus the data. A single frame
    // gives 40 in a file of 48 bytes.
    putLittleEndian(bytes, 36 + dataBytes, 4);
    for (char c : std::string_view("WAVEfmt ")) {
        bytes.push_back(static_cast<unsigned char>(c));
    }
    putLittleEndian(bytes, 16, 4);
    putLittleEndian(bytes, 1, 2); // PCM
    putLittleEndian(bytes, 2, 2); // channels
    putLittleEndian(bytes, static_cast<uint32_t>(sampleRate), 4);
    // Bytes per second, at 4 bytes per frame: 176400 for 44100 Hz.
    putLittleEndian(bytes, static_cast<uint32_t>(sampleRate) * 4, 4);
    putLittleEndian(bytes, 4, 2);  // bytes per frame
    putLittleEndian(bytes, 16, 2); // bits per sample
    for (char c : std::string_view("data")) {
        bytes.push_back(static_cast<unsigned char>(c));
    }
    putLittleEndian(bytes, dataBytes, 4);
    for (int16_t sample : samples) {
        // Going through uint16_t keeps the two's complement bits, so -2 is written as FE FF.
        putLittleEndian(bytes, static_cast<uint16_t>(sample), 2);
    }
    return writeAll(path, bytes);
}

std::string writeMp3(const std::string& path, const std::vector<int16_t>& samples, int sampleRate,
                     int kilobitsPerSecond) {
    std::unique_ptr<lame_global_flags, LameCloser> lame(lame_init());
    if (!lame) {
        return "cannot start the MP3 encoder";
    }
    lame_set_in_samplerate(lame.get(), sampleRate);
    // Set explicitly because LAME may otherwise choose a different output rate to suit the bit
    // rate.
    lame_set_out_samplerate(lame.get(), sampleRate);
    lame_set_num_channels(lame.get(), 2);
    lame_set_mode(lame.get(), JOINT_STEREO);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_brate(lame.get(), kilobitsPerSecond);
    lame_set_quality(lame.get(), 3);
    lame_set_bWriteVbrTag(lame.get(), 1);
    if (lame_init_params(lame.get()) < 0) {
        return "the MP3 encoder refused its settings";
    }
    std::vector<unsigned char> bytes;
    constexpr int chunkFrames = 8192;
    // LAME's worst case for one call is 1.25 times the frames plus 7200 bytes, here 10240 + 7200 =
    // 17440. The flush below reuses the same buffer.
    std::vector<unsigned char> buffer(static_cast<size_t>(chunkFrames * 5 / 4 + 7200));
    size_t frames = samples.size() / 2;
    // Positions count frames, and each frame holds two samples, hence 2 * first in the pointer.
    // 20000 frames go in as 8192, 8192 and 3616.
    for (size_t first = 0; first < frames; first += chunkFrames) {
        int count = static_cast<int>(std::min<size_t>(chunkFrames, frames - first));
        // LAME's interface takes a non-const pointer but only reads the samples.
        short* input = const_cast<short*>(samples.data() + 2 * first);
        int written = lame_encode_buffer_interleaved(lame.get(), input, count, buffer.data(),
                                                     static_cast<int>(buffer.size()));
        if (written < 0) {
            return "the MP3 encoder failed";
        }
        // written may be 0, as LAME holds samples back until it can complete a frame.
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + written);
    }
    int written = lame_encode_flush(lame.get(), buffer.data(), static_cast<int>(buffer.size()));
    if (written < 0) {
        return "the MP3 encoder failed to flush";
    }
    bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + written);
    // The info tag is known only now; LAME reserved the first frame for it.
    std::array<unsigned char, 2880> tag{};
    // If the array is too small, LAME returns the size it needs, which the second test catches.
    // The third keeps the copy inside the encoded data.
    size_t tagSize = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
    if (tagSize == 0 || tagSize > tag.size() || tagSize > bytes.size()) {
        return "the MP3 encoder wrote no info tag";
    }
    std::copy(tag.begin(), tag.begin() + static_cast<long>(tagSize), bytes.begin());
    return writeAll(path, bytes);
}

} // namespace soundtrack
