#pragma once
// A document parsed from text held in the test, with what the reader printed.

#include "collada/colladaparser.h"

#include <shlwapi.h>

#include <gtest/gtest.h>

#include <string>

namespace colladatest {

struct ParsedDocument {
    explicit ParsedDocument(const std::string& text) {
        IStream* stream =
            SHCreateMemStream(reinterpret_cast<const BYTE*>(text.data()), static_cast<UINT>(text.size()));
        ::testing::internal::CaptureStdout();
        result = parser.parse(stream);
        printed = ::testing::internal::GetCapturedStdout();
        if (stream != nullptr)
            stream->Release();
    }
    ~ParsedDocument() { parser.release(); }
    ParsedDocument(const ParsedDocument&) = delete;
    ParsedDocument& operator=(const ParsedDocument&) = delete;

    nsDedoZudazu::nsColladaParser::CPColladaRoot* root() const { return parser.root; }

    nsDedoZudazu::nsColladaParser::ColladaParser parser;
    int result = 0;
    std::string printed; // the diagnostics, one per line
};

// The index-th library of that class, or null.
template <class Library>
Library* findLibrary(const ParsedDocument& document, std::size_t index = 0) {
    if (document.root() == nullptr)
        return nullptr;
    std::size_t seen = 0;
    for (auto* element : document.root()->libraries)
        if (auto* wanted = dynamic_cast<Library*>(element); wanted != nullptr && seen++ == index)
            return wanted;
    return nullptr;
}

// The index-th entry of a library as the class the test expects, or null.
template <class Entry>
Entry* entryAt(const nsDedoZudazu::nsColladaParser::CPLibraryElement* library, std::size_t index) {
    if (library == nullptr || index >= library->items.size())
        return nullptr;
    return dynamic_cast<Entry*>(library->items[index]);
}

// Wraps a library's content in the document element.
inline std::string colladaDocument(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n" +
           body + "\n</COLLADA>\n";
}

} // namespace colladatest
