#pragma once
// The wide (UTF-32) texts the reader hands out, made from the UTF-8 window.

#include <cstddef>

namespace xmllite {

// A growing wide text whose storage is kept for the next one: values of several megabytes (number
// arrays) are converted without reallocating each time. Small storage comes from malloc; from 2 MiB on
// it is a spare block (see spare_block.h), grown by remapping, never by copying, and kept for the
// next reader's texts when released.
class WideText {
public:
    WideText() = default;
    WideText(const WideText&) = delete;
    WideText& operator=(const WideText&) = delete;
    ~WideText() { release(); }

    void clear() { size_ = 0; }
    // Room for `extra` more characters and a terminating zero (plus slack for block-wise writes).
    wchar_t* reserve(std::size_t extra);
    void push(wchar_t c) { *reserve(1) = c, ++size_; }
    void grow(std::size_t count) { size_ += count; }
    // The text, zero-terminated.
    const wchar_t* text() {
        *reserve(0) = 0;
        return storage_;
    }
    const wchar_t* data() const { return storage_; }
    std::size_t size() const { return size_; }
    void release();

private:
    wchar_t* storage_ = nullptr; // capacity_ characters, uninitialised beyond size_
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
};

// How plainRun left the bytes it copied.
struct PlainRun {
    std::size_t lineFeeds = 0; // line feeds among them
    bool onlySpace = true;     // every byte so far was a space, tab or line feed (carried in and out)
};

// Copies bytes of plain ASCII text from p (n of them) widened to out, which has room for n + 16
// characters, and stops at the first byte that needs a closer look: a control character other than tab
// and line feed, a byte above 0x7F, or `stopA` / `stopB`. Returns the number of bytes copied.
std::size_t plainRun(const char* p, std::size_t n, wchar_t* out, char stopA, char stopB, PlainRun& run);

// Decodes the UTF-8 sequence at p, of which `available` bytes (at least one) are present. Returns its
// length with the character in c; 0 when the bytes can never be UTF-8 (overlong, surrogate, beyond
// U+10FFFF, a bad continuation); -1 when the sequence is cut short by the end of what is present.
int decodeUtf8(const char* p, std::size_t available, char32_t& c);

// Characters XML allows in a document.
constexpr bool isXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace xmllite
