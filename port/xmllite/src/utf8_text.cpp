#include "utf8_text.h"

#include <cstring>

namespace xmllite {

namespace {

constexpr wchar_t replacementCharacter = 0xFFFD;

// Decodes the sequence starting at text, which has at least one byte before the terminating zero;
// advances text past it.
wchar_t decodeSequence(const unsigned char*& text) {
    const unsigned char lead = *text++;
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead > 0xF4)
        return replacementCharacter;
    char32_t c = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if ((*text & 0xC0) != 0x80) // also stops at the terminating zero
            return replacementCharacter;
        c = (c << 6) | (*text++ & 0x3F);
    }
    return static_cast<wchar_t>(c);
}

} // namespace

// The wide text never has more characters than the UTF-8 has bytes: storage for that many.
void WideText::assign(const unsigned char* utf8) {
    const std::size_t bytes = utf8 != nullptr ? std::strlen(reinterpret_cast<const char*>(utf8)) : 0;
    if (bytes + 1 > capacity_) {
        storage_.reset(new wchar_t[bytes + 1]);
        capacity_ = bytes + 1;
    }
    wchar_t* write = storage_.get();
    const unsigned char* text = utf8;
    const unsigned char* end = utf8 + bytes;
    while (text != end) {
        if (*text < 0x80)
            *write++ = static_cast<wchar_t>(*text++);
        else
            *write++ = decodeSequence(text);
    }
    *write = 0;
    size_ = static_cast<std::size_t>(write - storage_.get());
}

} // namespace xmllite
