#include "archive_buffer.h"

#include <algorithm>
#include <cstring>

std::uint32_t readBytes(ArchiveBuffer& archive, void* destination, std::uint32_t count) {
    // 64-bit sum: a cursor near the end plus a large count must not wrap around and pass the test.
    if (count == 0 || archive.data == nullptr || std::uint64_t{archive.position} + count > archive.size)
        return 0;
    std::memcpy(destination, archive.data + archive.position, count);
    archive.position += count;
    return count;
}

std::uint32_t PackedSource::readPacked(std::uint8_t* destination, std::uint32_t count) {
    const std::uint32_t read = readBytes(*archive, destination, std::min(count, packedLeft));
    packedLeft -= read;
    return read;
}
