#pragma once
// Opening archives for `pack list` and `pack extract`: undoing the scrambling and the standard marker so
// that the program's own reader sees its own format, and listing the file blocks.

#include <cstdint>
#include <string>
#include <vector>

struct ListedMember {
    std::string name;
    std::uint32_t packedSize = 0;
    std::uint32_t unpackedSize = 0;
    std::uint32_t crc = 0;
    std::uint8_t method = 0;
};

// The archive as the reader expects it: unscrambled, with the program's marker. False when neither
// the bytes nor their unscrambled form start with a known marker.
bool normaliseArchive(std::vector<std::uint8_t>& bytes);

// Every file block in order, walking the headers as the reader does. False when a header is broken.
bool listMembers(const std::vector<std::uint8_t>& bytes, std::vector<ListedMember>& members,
                 std::string& error);
