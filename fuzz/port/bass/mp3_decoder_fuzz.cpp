// The decoder reads files by name, so each input becomes an anonymous in-memory file.
#include "mp3_decoder.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = memfd_create("mp3", 0);
    if (fd < 0 || write(fd, data, size) != ssize_t(size)) {
        __builtin_trap();
    }
    std::unique_ptr<Mp3Decoder> decoder;
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (Mp3Decoder::open(path.c_str(), decoder) == Mp3Decoder::OpenResult::ok) {
        std::vector<std::int16_t> pcm(4096 * std::size_t(decoder->channels()));
        std::int64_t total = 0;
        while (const std::size_t frames = decoder->read(pcm.data(), 4096)) {
            total += std::int64_t(frames);
        }
        if (decoder->seek(decoder->lengthFrames() / 2)) {
            decoder->read(pcm.data(), 4096);
        }
        if (total > decoder->lengthFrames()) {
            __builtin_trap(); // what is played must end where the position does
        }
    }
    close(fd);
    return 0;
}
