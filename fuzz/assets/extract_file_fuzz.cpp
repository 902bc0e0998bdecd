// Any bytes as an archive: every lookup must stay inside its buffers and end.

#include <archive_reader.h>
#include <descramble.h>

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    ArchiveBuffer archive{bytes.data(), static_cast<std::uint32_t>(bytes.size()), 0};
    // The seed archives hold these names; the last is decoded after the others in a solid archive.
    for (const char* name : {"a.txt", "b.raw", "c.bin", "d"}) {
        std::uint8_t* member = nullptr;
        std::uint32_t memberSize = 0;
        if (extractFile(&member, &memberSize, name, &archive, nullptr) != 0) {
            volatile std::uint8_t sink = 0;
            for (std::uint32_t i = 0; i < memberSize; ++i)
                sink = sink ^ member[i];
            delete[] member;
        }
    }
    descrambleAll(bytes.data(), archive.size);
    return 0;
}
