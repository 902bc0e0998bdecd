#include "archive_listing.h"

#include "archive_writer.h"

#include <archive_reader.h>
#include <descramble.h>

#include <algorithm>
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

constexpr std::uint8_t fileBlock = 0x74;
constexpr std::uint8_t subBlock = 0x77;          // the reader stops at one
constexpr std::uint8_t endBlock = 0x7B;          // the end of the archive, written by newer archivers
constexpr std::uint32_t hasData = 0x8000;        // block flag: a data area of packed-size bytes follows
constexpr std::uint32_t unicodeName = 0x0200;    // the name is the OEM name, a zero byte, then the
                                                 // encoded Unicode name
constexpr std::uint32_t dictionaryBits = 0x00E0; // all three set: the entry is a folder
constexpr std::uint32_t dosFolder = 0x10;        // attribute of MS-DOS, OS/2 and Windows hosts
constexpr std::uint32_t unixTypeMask = 0xF000, unixFolder = 0x4000;
constexpr std::uint8_t unixHost = 3;

bool isFolder(const std::uint8_t* b) {
    const std::uint32_t attributes = le32(b + 28);
    const bool folderAttribute =
        b[15] == unixHost ? (attributes & unixTypeMask) == unixFolder : (attributes & dosFolder) != 0;
    return (le16(b + 3) & dictionaryBits) == dictionaryBits || folderAttribute;
}

ListedMember listedMember(const std::uint8_t* b) {
    const std::uint32_t nameSize = le16(b + 26);
    std::string name(reinterpret_cast<const char*>(b + 32), nameSize);
    if ((le16(b + 3) & unicodeName) != 0)
        name.resize(std::min(name.find('\0'), name.size())); // the name the reader compares
    return {name, le32(b + 7), le32(b + 11), le32(b + 16), b[25], isFolder(b)};
}

std::string after(const std::vector<ListedMember>& members) {
    return members.empty() ? "before the first member" : "after member " + members.back().name;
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

// Walks the blocks to the end of the bytes or an end block; every header and data area must lie whole
// inside the bytes, so an archive cut anywhere but at a block boundary says where it was cut.
bool listMembers(const std::vector<std::uint8_t>& bytes, std::vector<ListedMember>& members,
                 std::string& error) {
    if (bytes.size() < 20) {
        error = "archive header cut short";
        return false;
    }
    const std::uint64_t size = bytes.size();
    std::uint64_t pos = 7 + le16(bytes.data() + 12);
    while (pos < size) {
        const std::uint8_t* b = bytes.data() + pos;
        const std::uint32_t headerSize = size - pos >= 7 ? le16(b + 5) : 0;
        if (size - pos < 7 || pos + headerSize > size) {
            error = "the archive ends inside the header of the block " + after(members) + " (offset " +
                    std::to_string(pos) + ")";
            return false;
        }
        const std::uint32_t flags = le16(b + 3);
        const bool withData = (flags & hasData) != 0;
        if (headerSize < 7 || (withData && headerSize < 11) ||
            (b[2] == fileBlock && (headerSize < 32 || headerSize < 32 + le16(b + 26)))) {
            error = "bad block header at offset " + std::to_string(pos);
            return false;
        }
        if (b[2] == subBlock || b[2] == endBlock)
            return true;
        const std::uint64_t dataSize = withData ? le32(b + 7) : 0;
        const std::uint64_t dataHeld = size - pos - headerSize;
        if (b[2] == fileBlock) {
            const ListedMember member = listedMember(b);
            if (dataSize > dataHeld) {
                error = "member " + member.name + ": the archive ends inside its data (" +
                        std::to_string(dataHeld) + " of " + std::to_string(dataSize) + " bytes)";
                return false;
            }
            members.push_back(member);
        } else if (dataSize > dataHeld) {
            error = "the archive ends inside the block " + after(members) + " (offset " +
                    std::to_string(pos) + ")";
            return false;
        }
        pos += headerSize + dataSize;
    }
    return true;
}
