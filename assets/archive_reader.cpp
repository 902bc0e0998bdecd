#include "archive_reader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr std::uint8_t fileBlock = 0x74;
constexpr std::uint8_t subBlockType = 0x77;
constexpr std::uint16_t solidArchive = 0x08; // archive flag
constexpr std::uint16_t hasData = 0x8000;    // block flag: a data area of packed-size bytes follows
constexpr std::uint16_t solidMember = 0x10;  // block flag: continues the previous member's state
constexpr std::uint8_t storedMethod = 0x30;
constexpr std::uint32_t archiveHeaderBytes = 13;
constexpr std::uint32_t blockHeaderBytes = 32;
constexpr std::uint32_t maxNameBytes = 259;
// Every symbol takes at least one bit and makes at most 260 bytes, which bounds what a data area of a
// given size can decode to; a larger declared size is not believed when the buffer is allocated.
constexpr std::uint64_t maxBytesPerPackedByte = 8 * 260;

// The 32-byte layout every block after the archive header starts with (little-endian).
struct BlockFields {
    std::uint16_t headerCrc = 0;    // not verified
    std::uint8_t type = 0;          // 0x74 file block, 0x77 sub-block, others skipped
    std::uint16_t flags = 0;        // hasData, solidMember, 0x04 encrypted
    std::uint16_t headerSize = 0;   // the block's header bytes, name included
    std::uint32_t packedSize = 0;   // bytes of the data area
    std::uint32_t unpackedSize = 0; // bytes of the member
    std::uint8_t hostSystem = 0;    // not used
    std::uint32_t memberCrc = 0;    // not verified
    std::uint32_t timeStamp = 0;    // not used
    std::uint8_t unpackVersion = 0; // 13 … 20 accepted
    std::uint8_t method = 0;        // 0x30 stored, anything else RAR 2.0
    std::uint16_t nameSize = 0;     // name bytes after the fixed fields
    std::uint32_t attributes = 0;   // not used
};

std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t le32(const std::uint8_t* p) {
    return le16(p) | std::uint32_t{le16(p + 2)} << 16;
}

BlockFields splitBlock(const std::uint8_t* b) {
    BlockFields f;
    f.headerCrc = le16(b);
    f.type = b[2];
    f.flags = le16(b + 3);
    f.headerSize = le16(b + 5);
    f.packedSize = le32(b + 7);
    f.unpackedSize = le32(b + 11);
    f.hostSystem = b[15];
    f.memberCrc = le32(b + 16);
    f.timeStamp = le32(b + 20);
    f.unpackVersion = b[24];
    f.method = b[25];
    f.nameSize = le16(b + 26);
    f.attributes = le32(b + 28);
    return f;
}

// Separators become '_' and ASCII letters upper case, so that "TEXTURES/A.DDS", "textures\a.dds" and
// "textures_a.dds" are one name.
void foldName(const char* name, std::uint8_t (&folded)[512]) {
    std::size_t i = 0;
    for (; i + 1 < sizeof folded && name[i] != 0; ++i) {
        auto c = static_cast<std::uint8_t>(name[i]);
        if (c == '\\' || c == '/')
            c = '_';
        else if (c >= 'a' && c <= 'z')
            c = static_cast<std::uint8_t>(c - 'a' + 'A');
        folded[i] = c;
    }
    folded[i] = 0;
}

bool compareNames(const char* a, const char* b) {
    std::uint8_t left[512], right[512];
    foldName(a, left);
    foldName(b, right);
    return std::strcmp(reinterpret_cast<const char*>(left), reinterpret_cast<const char*>(right)) == 0;
}

// The reader's state: one set for the process, since lookups are not re-entrant and the decoder's
// tables outlive a lookup.
class ArchiveReader {
public:
    int extractFile(std::uint8_t** output, std::uint32_t* size, const char* name, ArchiveBuffer* archive,
                    const char* password);
    LookupOutcome lastOutcome() const { return outcome_; }
    Rar20Outcome lastDecode() const { return decodeOutcome_; }

private:
    LookupOutcome readArchive();
    LookupOutcome walkBlocks();
    bool checkMarker();
    std::uint32_t readBlock();
    std::uint32_t clampedOffset(std::int64_t offset) const {
        return static_cast<std::uint32_t>(std::clamp<std::int64_t>(offset, 0, archive_->size));
    }
    bool handleMember();

    ArchiveBuffer* archive_ = nullptr;
    char requestedName_[maxNameBytes + 1] = {}; // the name asked for, zero-terminated
    char memberName_[maxNameBytes + 1] = {};    // the current file block's name, cut at 259 bytes
    char password_[255] = {};                   // kept only for the duration of a lookup
    std::uint16_t archiveFlags_ = 0;            // solidArchive
    std::uint16_t archiveHeaderSize_ = 0;       // the first block starts at offset 7 + this
    BlockFields block_;                         // the file block being handled
    std::int64_t blockStart_ = 0;               // archive offset of the current block
    std::int64_t nextBlock_ = 0;                // archive offset of the following block
    std::unique_ptr<std::uint8_t[]> window_;    // the decoder's window, per lookup
    std::unique_ptr<std::uint8_t[]> output_;    // the requested member's bytes
    std::uint32_t* outputCount_ = nullptr;      // the caller's size: bytes delivered so far
    std::uint32_t outputCapacity_ = 0;          // bytes output_ holds
    bool found_ = false;                        // the current file block is the requested member
    PackedSource packed_;                       // the current member's data area
    Rar20Decoder decoder_;
    LookupOutcome outcome_ = LookupOutcome::endOfArchive;
    Rar20Outcome decodeOutcome_ = Rar20Outcome::complete;
};

bool ArchiveReader::checkMarker() {
    std::uint8_t marker[7];
    if (readBytes(*archive_, marker, 7) != 7 || std::memcmp(marker, archiveMarker, 7) != 0) {
        outcome_ = LookupOutcome::noMarker;
        return false;
    }
    std::uint8_t header[archiveHeaderBytes];
    if (readBytes(*archive_, header, archiveHeaderBytes) != archiveHeaderBytes) {
        outcome_ = LookupOutcome::badArchiveHeader;
        return false;
    }
    archiveFlags_ = le16(header + 3);
    archiveHeaderSize_ = le16(header + 5);
    if (archiveHeaderSize_ < archiveHeaderBytes) {
        outcome_ = LookupOutcome::badArchiveHeader;
        return false;
    }
    return true;
}

// Moves to the next file block or sub-block, skipping every other type. Returns the header bytes read
// (32 + name size for a file block, 32 for a sub-block) or 0 at the end or on a bad header.
std::uint32_t ArchiveReader::readBlock() {
    const BlockFields kept = block_;
    BlockFields f;
    std::uint32_t read = 0;
    for (;;) {
        blockStart_ = archive_->position;
        std::uint8_t bytes[blockHeaderBytes];
        read = readBytes(*archive_, bytes, blockHeaderBytes);
        if (read == 0)
            break;
        f = splitBlock(bytes);
        nextBlock_ = blockStart_ + f.headerSize + ((f.flags & hasData) != 0 ? f.packedSize : 0);
        const bool nameOutsideHeader = f.type == fileBlock && f.headerSize < blockHeaderBytes + f.nameSize;
        if (f.headerSize < 7 || nextBlock_ <= blockStart_ || nameOutsideHeader) {
            outcome_ = LookupOutcome::badBlockHeader;
            return 0;
        }
        if (f.type == fileBlock || f.type == subBlockType)
            break;
        if (nextBlock_ > archive_->size) {
            outcome_ = LookupOutcome::endOfArchive;
            return 0;
        }
        archive_->position = static_cast<std::uint32_t>(nextBlock_);
    }
    if (read != 0 && f.type == fileBlock) {
        block_ = f;
        const std::uint32_t nameSize = std::min<std::uint32_t>(f.nameSize, maxNameBytes);
        if (nameSize != 0 && readBytes(*archive_, memberName_, nameSize) != nameSize)
            return 0;
        memberName_[nameSize] = 0;
        // The data area follows the whole header: a name longer than 259 bytes, or optional fields,
        // do not shift it.
        archive_->position = clampedOffset(blockStart_ + f.headerSize);
        return blockHeaderBytes + nameSize;
    }
    block_ = kept;
    archive_->position = static_cast<std::uint32_t>(blockStart_);
    if (read != 0)
        outcome_ = LookupOutcome::subBlock;
    return read;
}

// Copies or decodes the current member; false when it cannot be handled.
bool ArchiveReader::handleMember() {
    if (block_.unpackVersion < 13 || block_.unpackVersion > 20) {
        outcome_ = LookupOutcome::badUnpackVersion;
        return false;
    }
    packed_ = PackedSource{archive_, block_.packedSize};
    if (block_.method == storedMethod) {
        // All or nothing, as every read of the data area; what it can deliver fits the buffer.
        const std::uint32_t count = std::min(block_.unpackedSize, packed_.packedLeft);
        if (found_ && count <= outputCapacity_)
            *outputCount_ = packed_.readPacked(output_.get(), count);
        return true;
    }
    const Rar20Member member{(block_.flags & solidMember) != 0, block_.unpackedSize,
                             found_ ? output_.get() : nullptr, outputCapacity_, outputCount_};
    decodeOutcome_ = decoder_.decodeMember(window_.get(), packed_, member);
    return true;
}

LookupOutcome ArchiveReader::walkBlocks() {
    for (;;) {
        if (readBlock() == 0)
            return outcome_;
        if (outcome_ == LookupOutcome::subBlock)
            return outcome_;
        found_ = compareNames(requestedName_, memberName_);
        if (found_) {
            // Believe no more than the data area can hold (stored) or decode to (compressed).
            const std::uint64_t available = std::min<std::uint64_t>(
                block_.packedSize, archive_->size - clampedOffset(archive_->position));
            const std::uint64_t reachable =
                block_.method == storedMethod ? available : available * maxBytesPerPackedByte;
            outputCapacity_ =
                static_cast<std::uint32_t>(std::min<std::uint64_t>(block_.unpackedSize, reachable));
            output_.reset(new (std::nothrow) std::uint8_t[outputCapacity_]);
            if (!output_)
                return LookupOutcome::noMemory;
            *outputCount_ = 0;
        }
        if (((archiveFlags_ & solidArchive) != 0 || found_) && !handleMember())
            return outcome_;
        if (nextBlock_ > archive_->size && !found_)
            return LookupOutcome::endOfArchive;
        archive_->position = clampedOffset(nextBlock_);
        if (found_)
            return LookupOutcome::found;
    }
}

LookupOutcome ArchiveReader::readArchive() {
    archive_->position = 0;
    found_ = false;
    outcome_ = LookupOutcome::endOfArchive;
    decodeOutcome_ = Rar20Outcome::complete;
    if (!checkMarker())
        return outcome_;
    // Not zeroed here: a member that starts the decoder afresh clears it, and no match may reach
    // behind the bytes produced in this lookup.
    window_.reset(new (std::nothrow) std::uint8_t[Rar20::windowSize]);
    if (!window_)
        return LookupOutcome::noMemory;
    decoder_.forgetHistory();
    archive_->position = 7 + archiveHeaderSize_;
    if (archive_->position > archive_->size)
        return LookupOutcome::endOfArchive;
    const LookupOutcome outcome = walkBlocks();
    window_.reset();
    return outcome;
}

int ArchiveReader::extractFile(std::uint8_t** output, std::uint32_t* size, const char* name,
                               ArchiveBuffer* archive, const char* password) {
    std::uint32_t ignored = 0;
    outputCount_ = size != nullptr ? size : &ignored;
    *outputCount_ = 0;
    if (output != nullptr)
        *output = nullptr;
    if (name == nullptr || archive == nullptr) {
        outcome_ = LookupOutcome::endOfArchive;
        return 0;
    }
    std::strncpy(requestedName_, name, maxNameBytes);
    requestedName_[maxNameBytes] = 0;
    if (password != nullptr)
        std::strncpy(password_, password, sizeof password_ - 1);
    archive_ = archive;
    output_.reset();

    outcome_ = readArchive();
    window_.reset();
    std::memset(password_, 0, sizeof password_);
    if (outcome_ != LookupOutcome::found || output == nullptr) {
        output_.reset();
        *outputCount_ = 0;
        return outcome_ == LookupOutcome::found ? 1 : 0;
    }
    *output = output_.release();
    return 1;
}

ArchiveReader& processArchiveReader() {
    static ArchiveReader reader;
    return reader;
}

} // namespace

const char* lookupOutcomeName(LookupOutcome outcome) {
    switch (outcome) {
    case LookupOutcome::found:
        return "found";
    case LookupOutcome::noMarker:
        return "no archive marker";
    case LookupOutcome::badArchiveHeader:
        return "bad archive header";
    case LookupOutcome::noMemory:
        return "out of memory";
    case LookupOutcome::badBlockHeader:
        return "bad block header";
    case LookupOutcome::subBlock:
        return "sub-block before the member";
    case LookupOutcome::badUnpackVersion:
        return "unsupported unpack version";
    case LookupOutcome::endOfArchive:
        return "not in the archive";
    }
    return "unknown";
}

int extractFile(std::uint8_t** output, std::uint32_t* size, const char* name, ArchiveBuffer* archive,
                const char* password) {
    return processArchiveReader().extractFile(output, size, name, archive, password);
}

LookupOutcome lastLookupOutcome() {
    return processArchiveReader().lastOutcome();
}
Rar20Outcome lastDecodeOutcome() {
    return processArchiveReader().lastDecode();
}
