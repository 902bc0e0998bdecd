#pragma once
// Opening archives for `pack list` and `pack extract`: undoing the scrambling and the standard marker so
// that the program's own reader sees its own format, and listing the file blocks.

#include <cstdint>
#include <string>
#include <vector>

struct ListedMember {
    std::string name; // as the reader matches it: the OEM name of a member with a Unicode name
    std::uint32_t packedSize = 0;
    std::uint32_t unpackedSize = 0;
    std::uint32_t crc = 0;
    std::uint8_t method = 0;
    bool folder = false; // a folder entry: nothing to extract but the folder itself
};

// The archive as the reader expects it: unscrambled, with the program's marker. False when neither
// the bytes nor their unscrambled form start with a known marker.
bool normaliseArchive(std::vector<std::uint8_t>& bytes);

// Every file block in order, walking the headers as the reader does. False when a header is broken or
// the archive ends inside a block; `members` then holds the whole ones before it and `error` says
// where the archive ends.
bool listMembers(const std::vector<std::uint8_t>& bytes, std::vector<ListedMember>& members,
                 std::string& error);
