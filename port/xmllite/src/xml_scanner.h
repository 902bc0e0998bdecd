#pragma once
// The pull scanner behind the reader: one node per step over the UTF-8 window, with its texts already
// wide. It checks what XML requires of the markup it meets (names, quoting, matching end tags, one
// document element, the characters XML allows, the predefined entities and character references) and
// refuses a document type declaration; it has no DTD support at all, so nothing is ever expanded or
// fetched. Nothing is read ahead beyond the node being delivered.

#include "byte_window.h"
#include "prolog_guard.h"
#include "wide_text.h"

#include <xmllite.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace xmllite {

class XmlScanner {
public:
    void attach(IStream* stream);
    void detach();
    bool attached() const { return window_.attached(); }

    // S_OK on the next node, S_FALSE at the end of the document, a failure code otherwise; after a
    // failure every later step returns the same code.
    HRESULT next();

    XmlNodeType type() const { return type_; }
    bool emptyElement() const { return empty_; }
    unsigned depth() const { return depth_; }
    unsigned line() const { return failed() ? errorLine_ : nodeLine_; }
    bool ended() const { return stage_ == Stage::Ended; }
    bool failed() const { return FAILED(failure_); }

    // The node's local name (elements, end tags, instructions, the declaration) and value (text,
    // CDATA, comments, whitespace, instructions); both zero-terminated, empty where a node has none.
    const wchar_t* localName(std::size_t& length);
    const wchar_t* value(std::size_t& length);

    std::size_t attributeCount() const { return attributes_.size(); }
    const wchar_t* attributeLocalName(std::size_t index, std::size_t& length) const;
    const wchar_t* attributeValue(std::size_t index, std::size_t& length) const;

private:
    enum class Stage {
        Prolog,  // before the document element
        Content, // inside it
        Epilog,  // after it
        Ended,   // the document has been read
    };

    struct Attribute {
        std::size_t name;      // offset in attributeText_ of the qualified name
        std::size_t local;     // offset of its local part
        std::size_t nameEnd;   // end of the name (a zero follows)
        std::size_t value;     // offset of the value
        std::size_t valueEnd;  // end of the value (a zero follows)
        const char* raw;       // the qualified name in the tag's bytes, for the duplicate test
        std::size_t rawLength; // its length in bytes
    };

    HRESULT step();
    HRESULT checkProlog();
    HRESULT markup();
    HRESULT startTag();
    HRESULT endTag();
    HRESULT instruction();
    HRESULT declaration(std::size_t tagEnd);
    HRESULT comment();
    HRESULT cdata();
    HRESULT characterData();

    bool findTagEnd(std::size_t& end);
    bool parseName(const char*& p, const char* end, WideText& into, std::size_t& local);
    bool parseAttributes(const char*& p, const char* end, char terminator);
    bool parseAttributeValue(const char*& p, const char* end);
    bool resolveReference(const char*& p, const char* end, char32_t& c) const;
    bool takeSpecial(WideText& into, PlainRun& run);
    bool takeReference(WideText& into);
    HRESULT delimited(const char* terminator, char stop, XmlNodeType type);
    void consumeTag(std::size_t tagEnd);
    HRESULT deliver(XmlNodeType type);
    HRESULT fail(HRESULT code);
    std::size_t remaining() const { return window_.size() - position_; }
    // Bytes [offset, offset + count) in the window, keeping everything from position_ on.
    bool have(std::size_t offset, std::size_t count) { return window_.ensure(offset, count, position_); }
    char byteAt(std::size_t offset) const { return *window_.at(offset); }
    bool startsAt(std::size_t offset, const char* text, std::size_t length);

    ByteWindow window_;          // the input as UTF-8
    PrologGuard guard_;          // finds a document type declaration before anything is delivered
    bool prologChecked_ = false; // the guard has seen the whole prolog
    Stage stage_ = Stage::Prolog;
    std::size_t position_ = 0; // absolute offset of the next unread byte
    unsigned line_ = 1;        // line of that byte
    unsigned nodeLine_ = 0;    // line where the current node began
    unsigned errorLine_ = 0;   // line where the failure was found
    HRESULT failure_ = S_OK;   // the failure every later step repeats
    bool first_ = true;        // nothing has been read yet (a declaration may still come)

    XmlNodeType type_ = XmlNodeType_None; // the current node
    bool empty_ = false;                  // the current element is written "<x/>"
    unsigned depth_ = 0;                  // its depth: 0 for the document element
    WideText name_;                       // qualified name of the current node, where it has one
    std::size_t localStart_ = 0;          // where its local part begins in name_
    WideText value_;                      // its value, where it has one
    WideText attributeText_;              // names and values of its attributes, each zero-terminated
    std::vector<Attribute> attributes_;   // its attributes in document order

    std::string openNames_;               // qualified names (bytes) of the open elements, concatenated
    std::vector<std::size_t> openStarts_; // where each begins in openNames_
};

} // namespace xmllite
