#pragma once
// The document's bytes as UTF-8, read from an IStream block by block into a window the scanner walks.
// The encoding is found from the first bytes (a byte-order mark, or "<?" written in UTF-16); UTF-16 is
// transcoded to UTF-8 as it arrives, so everything after this layer sees one encoding.

#include <objidl.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace xmllite {

enum class SourceEncoding { Utf8, Utf16LittleEndian, Utf16BigEndian };

class ByteWindow {
public:
    ByteWindow() = default;
    ByteWindow(const ByteWindow&) = delete;
    ByteWindow& operator=(const ByteWindow&) = delete;
    ~ByteWindow() { detach(); }

    // Takes its own reference to the stream; null leaves the window without input.
    void attach(IStream* stream);
    void detach();
    bool attached() const { return stream_ != nullptr; }

    // Reads at least one more block into the window, keeping the bytes from `keep` on (earlier bytes
    // may be dropped, and the window moves: offsets below `keep` become invalid). Returns false at the
    // end of the input or on failure (then failure() says which).
    bool extend(std::size_t keep);
    // Makes bytes [offset, offset + count) available if the input holds them, keeping those from
    // `keep` (at most offset) on.
    bool ensure(std::size_t offset, std::size_t count, std::size_t keep) {
        while (offset + count > size_)
            if (!extend(keep))
                return false;
        return true;
    }

    // The byte at absolute offset `offset` (from start() to size()); valid until the next extend.
    const char* at(std::size_t offset) const { return bytes_.get() + (offset - base_); }
    std::size_t size() const { return size_; }
    std::size_t start() const { return base_; }

    SourceEncoding encoding() const { return encoding_; }
    HRESULT failure() const { return failure_; }

private:
    bool readBlock();
    bool readRaw(unsigned char* into, std::size_t count, std::size_t& got);
    void detectEncoding();
    bool appendUtf16(const unsigned char* raw, std::size_t count);
    void appendCodePoint(char32_t c);
    void reserve(std::size_t extra);

    IStream* stream_ = nullptr;     // our reference to the input
    std::unique_ptr<char[]> bytes_; // the window; offsets in it are absolute minus base_
    std::size_t capacity_ = 0;      // allocated bytes of bytes_
    std::size_t size_ = 0;          // absolute offset just past the last byte held
    std::size_t base_ = 0;          // absolute offset of bytes_[0]
    bool detected_ = false;         // the encoding has been decided from the first bytes
    bool ended_ = false;            // the stream has no more bytes
    SourceEncoding encoding_ = SourceEncoding::Utf8;
    std::unique_ptr<unsigned char[]> raw_; // UTF-16 bytes as read, before transcoding
    std::size_t carried_ = 0;              // bytes at raw_'s start left from the last block (a unit
                                           // or surrogate pair cut by the block's end)
    HRESULT failure_ = S_OK;               // the stream's failure or MX_E_ENCODING
};

} // namespace xmllite
