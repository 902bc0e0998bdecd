#include "archive_writer.h"

#include "crc32.h"
#include "rar20_encoder.h"

#include <archive_reader.h>
#include <descramble.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint16_t solidArchiveFlag = 0x0008;
constexpr std::uint16_t hasDataFlag = 0x8000;
constexpr std::uint16_t solidMemberFlag = 0x0010;
constexpr std::uint16_t window1MiBFlags = 0x0080; // dictionary size field (bits 5…7) = 4: 1 MiB
constexpr std::uint8_t storedMethod = 0x30;
constexpr std::uint8_t bestMethod = 0x35;
constexpr std::uint8_t unpackVersion = 20;
constexpr std::uint8_t hostMsDos = 0;
constexpr std::uint32_t archiveAttribute = 0x20;
// A fixed time stamp keeps builds byte-identical: 2026-01-01 00:00:00 in MS-DOS format.
constexpr std::uint32_t fixedDosTime = (std::uint32_t{2026 - 1980} << 25) | (1u << 21) | (1u << 16);

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A header's CRC field is the low half of the CRC-32 of the header from its type byte on.
void sealHeader(std::vector<std::uint8_t>& out, std::size_t headerStart) {
    const std::uint32_t crc = crc32(out.data() + headerStart + 2, out.size() - headerStart - 2);
    out[headerStart] = static_cast<std::uint8_t>(crc);
    out[headerStart + 1] = static_cast<std::uint8_t>(crc >> 8);
}

void writeMainHeader(std::vector<std::uint8_t>& out, const PackOptions& options) {
    const auto* marker =
        options.standardMarker ? standardRarMarker : reinterpret_cast<const std::uint8_t*>(archiveMarker);
    out.assign(marker, marker + 7);
    const std::size_t start = out.size();
    put16(out, 0);
    out.push_back(0x73);
    put16(out, options.solid ? solidArchiveFlag : 0);
    put16(out, 13);
    put16(out, 0);
    put32(out, 0);
    sealHeader(out, start);
}

void writeFileBlock(std::vector<std::uint8_t>& out, const PackInput& member, std::uint16_t flags,
                    std::uint8_t method, const std::vector<std::uint8_t>& packed) {
    const std::size_t start = out.size();
    put16(out, 0);
    out.push_back(0x74);
    put16(out, flags | hasDataFlag | window1MiBFlags);
    put16(out, static_cast<std::uint32_t>(32 + member.name.size()));
    put32(out, static_cast<std::uint32_t>(packed.size()));
    put32(out, static_cast<std::uint32_t>(member.data.size()));
    out.push_back(hostMsDos);
    put32(out, crc32(member.data.data(), member.data.size()));
    put32(out, fixedDosTime);
    out.push_back(unpackVersion);
    out.push_back(method);
    put16(out, static_cast<std::uint32_t>(member.name.size()));
    put32(out, archiveAttribute);
    out.insert(out.end(), member.name.begin(), member.name.end());
    sealHeader(out, start);
    out.insert(out.end(), packed.begin(), packed.end());
}

} // namespace

std::vector<std::uint8_t> writeArchive(std::vector<PackInput> members, const PackOptions& options,
                                       std::vector<PackReport>& reports) {
    // A solid stream cannot pass a stored member in every reader (unar loses it), so empty members,
    // which are always stored, go before the stream begins.
    if (options.solid)
        std::stable_partition(members.begin(), members.end(),
                              [](const PackInput& m) { return m.data.empty(); });
    std::vector<std::uint8_t> out;
    writeMainHeader(out, options);
    Rar20Encoder encoder;
    bool windowStarted = false; // in a solid archive: a compressed member has reset the decoder
    for (const PackInput& member : members) {
        // Once a solid stream has begun every member stays in it, even where storing would be smaller.
        const bool continues = options.solid && windowStarted;
        EncodedMember encoded;
        bool stored = member.data.empty();
        if (!stored) {
            encoded = encoder.encodeMember(member.data.data(), member.data.size(), continues);
            stored = !continues && encoded.bytes.size() >= member.data.size();
            if (stored)
                encoder.dropLastMember();
            else
                windowStarted = true;
        }
        const std::uint16_t flags = continues ? solidMemberFlag : 0;
        writeFileBlock(out, member, flags, stored ? storedMethod : bestMethod,
                       stored ? member.data : encoded.bytes);
        reports.push_back({member.name, static_cast<std::uint32_t>(member.data.size()),
                           static_cast<std::uint32_t>(stored ? member.data.size() : encoded.bytes.size()),
                           stored ? "stored" : encoded.mode});
    }
    if (!options.plain)
        descrambleAll(out.data(), static_cast<std::uint32_t>(out.size()));
    return out;
}
