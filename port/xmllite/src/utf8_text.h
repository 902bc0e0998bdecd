#pragma once
// UTF-8 from libxml2 to the wide (UTF-32) text the reader hands out.

#include <string>

namespace xmllite {

// Replaces out with the decoded text. libxml2 only passes well-formed UTF-8; a malformed byte would
// still decode to U+FFFD rather than be read past.
void assignWide(std::wstring& out, const unsigned char* utf8);

} // namespace xmllite
