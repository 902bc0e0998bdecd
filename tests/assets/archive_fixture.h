/*
 * Builds archives byte by byte and looks members up in them. A test fills in blocks, rawArchive
 * lays them out behind the marker and a 13-byte archive header, and lookup runs the reader on the
 * result. Content and failure reason both come back as one string, so a test can compare either
 * with a single expectation.
 */
#pragma once
// Hand-made archives for the reader's tests: every header field can be set, including the wrong ones.

#include <archive_reader.h>

#include <cstdint>
#include <string>
#include <vector>

// The defaults describe a stored member that the reader accepts, so a test changes just the field
// it is about. A negative size means "work it out"; zero and above is written as given, even if it
// contradicts the data.
struct RawBlock {
    std::uint8_t type = 0x74;
    std::uint16_t flags = 0x8000;
    int headerSize = -1;            // −1: 32 + name size
    std::int64_t packedSize = -1;   // −1: size of data
    // 64 bits wide so that 0xFFFFFFFF can be declared and still differs from −1.
    std::int64_t unpackedSize = -1; // −1: size of data
    std::uint8_t unpackVersion = 20;
    std::uint8_t method = 0x30;
    std::string name;
    std::vector<std::uint8_t> data;
};

// Low byte first; bits above the lower 16 are dropped.
inline void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

inline std::vector<std::uint8_t> rawArchive(const std::vector<RawBlock>& blocks,
                                            std::uint16_t archiveFlags = 0,
                                            std::uint16_t archiveHeaderSize = 13) {
    // archiveHeaderSize changes only the number in the size field: the header written is 13 bytes
    // long whatever it says.
    std::vector<std::uint8_t> out(archiveMarker, archiveMarker + 7);
    put16(out, 0);
    out.push_back(0x73);
    put16(out, archiveFlags);
    put16(out, archiveHeaderSize);
    put16(out, 0);
    put32(out, 0);
    for (const RawBlock& b : blocks) {
        put16(out, 0);
        out.push_back(b.type);
        put16(out, b.flags);
        // The fixed fields take 32 bytes and the name follows them, hence 32 + name size.
        put16(out, static_cast<std::uint32_t>(b.headerSize >= 0 ? b.headerSize : 32 + b.name.size()));
        put32(out, static_cast<std::uint32_t>(b.packedSize >= 0 ? b.packedSize : b.data.size()));
        put32(out, static_cast<std::uint32_t>(b.unpackedSize >= 0 ? b.unpackedSize : b.data.size()));
        out.push_back(0);
        put32(out, 0);
        put32(out, 0);
        out.push_back(b.unpackVersion);
        out.push_back(b.method);
        put16(out, static_cast<std::uint32_t>(b.name.size()));
        put32(out, 0x20);
        out.insert(out.end(), b.name.begin(), b.name.end());
        out.insert(out.end(), b.data.begin(), b.data.end());
    }
    return out;
}

inline std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// One lookup; "<not found: reason>" when it fails.
inline std::string lookup(std::vector<std::uint8_t> archive, const char* name) {
    ArchiveBuffer buffer{archive.data(), static_cast<std::uint32_t>(archive.size()), 0};
    std::uint8_t* data = nullptr;
    // A value no lookup here yields, so a failed lookup that leaves the size alone is noticed.
    std::uint32_t size = 12345;
    if (extractFile(&data, &size, name, &buffer, nullptr) == 0) {
        if (data != nullptr || size != 0)
            return "<outputs not cleared>";
        return std::string("<not found: ") + lookupOutcomeName(lastLookupOutcome()) + ">";
    }
    // Built from pointer and size, since the content may hold zero bytes; the buffer belongs to
    // the caller and is freed with delete[].
    std::string result(reinterpret_cast<const char*>(data), size);
    delete[] data;
    return result;
}
