#pragma once
// UTF-8 from libxml2 to the wide (UTF-32) text the reader hands out.

#include <cstddef>
#include <memory>

namespace xmllite {

// A zero-terminated wide text whose storage is kept for the next one: values of several megabytes
// (number arrays) are converted without clearing or reallocating storage each time.
class WideText {
public:
    // Replaces the text with the decoded UTF-8 (null: empty). libxml2 only passes well-formed UTF-8;
    // a malformed byte would still decode to U+FFFD rather than be read past.
    void assign(const unsigned char* utf8);
    const wchar_t* text() const { return storage_ != nullptr ? storage_.get() : L""; }
    std::size_t size() const { return size_; }

private:
    std::unique_ptr<wchar_t[]> storage_; // capacity_ characters, uninitialised beyond size_ + 1
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
};

} // namespace xmllite
