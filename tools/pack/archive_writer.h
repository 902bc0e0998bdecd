#pragma once
// Writes the RAR 2.x block layout: marker, archive header, and one file block per member with no
// optional fields, header CRCs and member CRC-32s, each member compressed with RAR 2.0 or stored
// where that is not smaller.

#include <cstdint>
#include <string>
#include <vector>

struct PackInput {
    std::string name; // the member name, folders separated by '\'
    std::vector<std::uint8_t> data;
};

struct PackOptions {
    bool solid = false;          // one decoder state across all members
    bool standardMarker = false; // "Rar!" marker instead of the program's own
    bool plain = false;          // leave the bytes unscrambled
};

struct PackReport {
    std::string name;
    std::uint32_t unpackedSize = 0;
    std::uint32_t packedSize = 0;
    std::string method; // "stored", "lz", "audio N"
};

// The finished archive bytes; one report per member, in archive order (a solid archive puts its empty
// members first).
std::vector<std::uint8_t> writeArchive(std::vector<PackInput> members, const PackOptions& options,
                                       std::vector<PackReport>& reports);

// The usual RAR marker block.
inline constexpr std::uint8_t standardRarMarker[7] = {'R', 'a', 'r', '!', 0x1A, 0x07, 0x00};
