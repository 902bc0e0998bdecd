#pragma once
// The archive as a memory file, and the one primitive that reads from it.

#include <cstdint>

struct ArchiveBuffer {
    std::uint8_t* data = nullptr; // heap copy of the resource, unscrambled in place
    std::uint32_t size = 0;       // number of bytes in data
    std::uint32_t position = 0;   // read cursor of the archive reader; reset at the start of every lookup
};

// Copies `count` bytes at the cursor and advances it; all or nothing: when fewer than `count` bytes are
// left, or `count` is 0, nothing is copied, the cursor stays and the result is 0.
std::uint32_t readBytes(ArchiveBuffer& archive, void* destination, std::uint32_t count);

// The data area of one member: reads are limited to the bytes the member declares.
struct PackedSource {
    ArchiveBuffer* archive = nullptr; // the archive, its cursor inside the data area
    std::uint32_t packedLeft = 0;     // bytes of the data area not yet read

    // Reads min(count, packedLeft) bytes with one readBytes; 0 when they are not all there.
    std::uint32_t readPacked(std::uint8_t* destination, std::uint32_t count);
};
