/*
 * Prepares archive bytes for reading and lists their file blocks from the headers alone, without
 * unpacking. normaliseArchive must run first, because listMembers does not check the marker and
 * reads its offsets from plain bytes.
 */
#include "archive_listing.h"

#include "archive_writer.h"

#include <archive_reader.h>
#include <descramble.h>

#include <cstring>

namespace {

bool startsWith(const std::vector<std::uint8_t>& bytes, const void* marker) {
    return bytes.size() >= 7 && std::memcmp(bytes.data(), marker, 7) == 0;
}

bool knownMarker(const std::vector<std::uint8_t>& bytes) {
    return startsWith(bytes, archiveMarker) || startsWith(bytes, standardRarMarker);
}

std::uint32_t le16(const std::uint8_t* p) {
    return p[0] | p[1] << 8;
}
std::uint32_t le32(const std::uint8_t* p) {
    return le16(p) | le16(p + 2) << 16;
}

} // namespace

// Works in place, and on failure leaves the bytes in their transformed state. The archive writer
// scrambles with the same descrambleAll call, so applying it again restores the original.
bool normaliseArchive(std::vector<std::uint8_t>& bytes) {
    if (!knownMarker(bytes)) {
        descrambleAll(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        if (!knownMarker(bytes))
            return false;
    }
    std::memcpy(bytes.data(), archiveMarker, 7);
    return true;
}

bool listMembers(const std::vector<std::uint8_t>& bytes, std::vector<ListedMember>& members,
                 std::string& error) {
    if (bytes.size() < 20) {
        error = "archive header cut short";
        return false;
    }
    // The main header follows the 7-byte marker and holds its size at its own offset 5, hence 12.
    // A size of 13 puts the first block at 20.
    std::uint64_t pos = 7 + le16(bytes.data() + 12);
    while (pos + 32 <= bytes.size()) {
        const std::uint8_t* b = bytes.data() + pos;
        const std::uint32_t headerSize = le16(b + 5);
        const std::uint32_t flags = le16(b + 3);
        const std::uint64_t dataSize = (flags & 0x8000) != 0 ? le32(b + 7) : 0;
        // Seven bytes is the fixed part of a header; a size of 0 without data would also keep pos
        // from moving.
        if (headerSize < 7) {
            error = "bad block header at offset " + std::to_string(pos);
            return false;
        }
        if (b[2] == 0x77)
            break;
        if (b[2] == 0x74) {
            const std::uint32_t nameSize = le16(b + 26);
            // The name follows 32 fixed bytes, so a 12-byte name needs a header of at least 44 and
            // must lie inside the buffer.
            if (headerSize < 32 + nameSize || pos + 32 + nameSize > bytes.size()) {
                error = "file header cut short at offset " + std::to_string(pos);
                return false;
            }
            members.push_back({std::string(reinterpret_cast<const char*>(b + 32), nameSize), le32(b + 7),
                               le32(b + 11), le32(b + 16), b[25]});
        }
        // Blocks of other types are skipped by the same step. The 64-bit sum cannot wrap on a
        // large packed size.
        pos += headerSize + dataSize;
    }
    return true;
}
