#include "byte_window.h"

#include <port_com.h>
#include <xmllite.h>

#include <cstring>

namespace xmllite {

namespace {

constexpr std::size_t blockBytes = 64 * 1024;

bool startsWith(const char* bytes, std::size_t size, const char* prefix, std::size_t length) {
    return size >= length && std::memcmp(bytes, prefix, length) == 0;
}

} // namespace

void ByteWindow::attach(IStream* stream) {
    detach();
    if (stream == nullptr)
        return;
    stream->AddRef();
    stream_ = stream;
}

void ByteWindow::detach() {
    portRelease(stream_);
    bytes_.reset();
    raw_.reset();
    capacity_ = size_ = base_ = carried_ = 0;
    detected_ = ended_ = false;
    encoding_ = SourceEncoding::Utf8;
    failure_ = S_OK;
}

bool ByteWindow::extend(std::size_t keep) {
    if (stream_ == nullptr || ended_ || FAILED(failure_))
        return false;
    if (keep > base_) {
        std::memmove(bytes_.get(), bytes_.get() + (keep - base_), size_ - keep);
        base_ = keep;
    }
    const std::size_t before = size_;
    while (size_ == before && readBlock()) {
    }
    return size_ > before;
}

void ByteWindow::reserve(std::size_t extra) {
    const std::size_t held = size_ - base_;
    if (held + extra <= capacity_)
        return;
    std::size_t capacity = capacity_ == 0 ? blockBytes * 2 : capacity_;
    while (capacity < held + extra)
        capacity *= 2;
    std::unique_ptr<char[]> bytes(new char[capacity]);
    if (held != 0)
        std::memcpy(bytes.get(), bytes_.get(), held);
    bytes_ = std::move(bytes);
    capacity_ = capacity;
}

bool ByteWindow::readRaw(unsigned char* into, std::size_t count, std::size_t& got) {
    ULONG read = 0;
    const HRESULT result = stream_->Read(into, static_cast<ULONG>(count), &read);
    got = read;
    if (FAILED(result)) {
        failure_ = result;
        return false;
    }
    if (read == 0)
        ended_ = true;
    return read != 0;
}

// One block: UTF-8 goes straight into the window; UTF-16 through raw_ and the transcoder.
bool ByteWindow::readBlock() {
    if (detected_ && encoding_ != SourceEncoding::Utf8) {
        std::size_t got = 0;
        if (!readRaw(raw_.get() + carried_, blockBytes, got)) {
            if (ended_ && carried_ != 0)
                failure_ = MX_E_ENCODING; // the input ends inside a code unit or pair
            return false;
        }
        return appendUtf16(raw_.get(), carried_ + got);
    }
    reserve(blockBytes);
    std::size_t got = 0;
    if (!readRaw(reinterpret_cast<unsigned char*>(bytes_.get() + (size_ - base_)), blockBytes, got)) {
        if (ended_ && !detected_)
            detectEncoding();
        return FAILED(failure_) ? false : !ended_;
    }
    size_ += got;
    // No byte goes out before the encoding is known: a mark dropped later would move the window's start.
    if (!detected_ && size_ < 4)
        readBlock();
    else if (!detected_)
        detectEncoding();
    return true;
}

// Decided once the first four bytes (or all of a shorter input) are in: a byte-order mark, or the "<?"
// of a declaration in UTF-16 without one; anything else is UTF-8. A UTF-8 mark is dropped.
void ByteWindow::detectEncoding() {
    detected_ = true;
    const char* bytes = bytes_.get();
    const std::size_t held = size_;
    if (startsWith(bytes, held, "\xEF\xBB\xBF", 3)) {
        base_ = 3;
        std::memmove(bytes_.get(), bytes + 3, held - 3);
        return;
    }
    std::size_t skip = 0;
    if (startsWith(bytes, held, "\xFF\xFE", 2) || startsWith(bytes, held, "<\0?\0", 4))
        encoding_ = SourceEncoding::Utf16LittleEndian;
    else if (startsWith(bytes, held, "\xFE\xFF", 2) || startsWith(bytes, held, "\0<\0?", 4))
        encoding_ = SourceEncoding::Utf16BigEndian;
    else
        return;
    if (bytes[0] != '<')
        skip = 2;
    raw_.reset(new unsigned char[blockBytes + 4]);
    std::memcpy(raw_.get(), bytes + skip, held - skip);
    size_ = 0;
    if (!appendUtf16(raw_.get(), held - skip))
        return;
}

// Transcodes whole units and pairs; a unit or pair cut by the block's end waits in raw_ for the rest.
bool ByteWindow::appendUtf16(const unsigned char* raw, std::size_t count) {
    reserve(count * 2 + 4); // a unit gives at most three bytes, a pair (four bytes) four
    const bool little = encoding_ == SourceEncoding::Utf16LittleEndian;
    auto unitAt = [&](std::size_t i) -> char32_t {
        return little ? static_cast<char32_t>(raw[i] | raw[i + 1] << 8)
                      : static_cast<char32_t>(raw[i] << 8 | raw[i + 1]);
    };
    std::size_t i = 0;
    while (i + 2 <= count) {
        const char32_t unit = unitAt(i);
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            failure_ = MX_E_ENCODING;
            return false;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 4 > count)
                break;
            const char32_t low = unitAt(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) {
                failure_ = MX_E_ENCODING;
                return false;
            }
            appendCodePoint(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
            i += 4;
            continue;
        }
        appendCodePoint(unit);
        i += 2;
    }
    carried_ = count - i;
    std::memmove(raw_.get(), raw + i, carried_);
    return true;
}

void ByteWindow::appendCodePoint(char32_t c) {
    char* out = bytes_.get() + (size_ - base_);
    std::size_t length = 1;
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
    } else if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | c >> 6);
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        length = 2;
    } else if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | c >> 12);
        out[1] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        length = 3;
    } else {
        out[0] = static_cast<char>(0xF0 | c >> 18);
        out[1] = static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out[2] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out[3] = static_cast<char>(0x80 | (c & 0x3F));
        length = 4;
    }
    size_ += length;
}

} // namespace xmllite
