#include "xml_scanner.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <new>
#include <utility>

namespace xmllite {

namespace {

// Elements may nest this deep; deeper is refused as malformed, as XmlLite's default limit does.
constexpr std::size_t maximumDepth = 256;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The colon counts as a name character, so a prefixed name is read in one go and split by
// parseName. Bytes above 0x7F are judged there as well.
bool isAsciiNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

bool isAsciiNameChar(char c) {
    return isAsciiNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Only text is folded, so name has to be given in capitals: "utf-8" matches "UTF-8" but would not
// match "utf-8".
bool equalsIgnoringCase(const wchar_t* text, std::size_t length, const char* name) {
    if (length != std::strlen(name))
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        const wchar_t c = text[i] >= L'a' && text[i] <= L'z' ? text[i] - (L'a' - L'A') : text[i];
        if (c != static_cast<wchar_t>(name[i]))
            return false;
    }
    return true;
}

} // namespace

void XmlScanner::attach(IStream* stream) {
    detach();
    window_.attach(stream);
}

// Brings back the state of a new scanner. The texts are released rather than cleared, which hands
// large storage on to other texts.
void XmlScanner::detach() {
    window_.detach();
    guard_ = PrologGuard();
    prologChecked_ = false;
    stage_ = Stage::Prolog;
    position_ = 0;
    line_ = 1;
    nodeLine_ = errorLine_ = 0;
    failure_ = S_OK;
    first_ = true;
    type_ = XmlNodeType_None;
    empty_ = false;
    depth_ = 0;
    name_.release();
    value_.release();
    attributeText_.release();
    attributes_.clear();
    openNames_.clear();
    openStarts_.clear();
}

HRESULT XmlScanner::next() {
    if (failed())
        return failure_;
    if (stage_ == Stage::Ended)
        return S_FALSE;
    // The window and the texts grow with the node, so any step may run out of memory; the step then
    // fails like any other and every later one repeats it.
    try {
        return step();
    } catch (const std::bad_alloc&) {
        return fail(E_OUTOFMEMORY);
    }
}

HRESULT XmlScanner::step() {
    if (!prologChecked_) {
        const HRESULT prolog = checkProlog();
        if (FAILED(prolog))
            return fail(prolog);
    }
    name_.clear();
    value_.clear();
    attributeText_.clear();
    attributes_.clear();
    localStart_ = 0;
    empty_ = false;
    nodeLine_ = line_;
    depth_ = static_cast<unsigned>(openStarts_.size());
    if (!have(position_, 1)) {
        if (FAILED(window_.failure()))
            return fail(window_.failure());
        if (stage_ != Stage::Epilog)
            return fail(WC_E_SYNTAX); // no document element, or one left open
        stage_ = Stage::Ended;
        type_ = XmlNodeType_None;
        window_.detach();
        return S_FALSE;
    }
    const HRESULT result = byteAt(position_) == '<' ? markup() : characterData();
    first_ = false;
    return result;
}

// A document type declaration can only stand before the document element: the guard follows the
// prolog to its end before the first node goes out, so a refused document delivers nothing.
HRESULT XmlScanner::checkProlog() {
    // Empty input is no failure at this point: the window's S_OK goes back, and next() then
    // refuses the document because no element was seen.
    if (!window_.ensure(0, 1, 0)) {
        prologChecked_ = true;
        return window_.failure();
    }
    position_ = window_.start();
    std::size_t fed = position_;
    for (;;) {
        // The guard keeps its state between calls and must see each byte once, so only bytes that
        // arrived since the last round are fed.
        guard_.admit(window_.at(fed), window_.size() - fed);
        fed = window_.size();
        if (guard_.refused())
            return WC_E_DTDPROHIBITED;
        // Keeping from position_ holds the whole prolog in the window, because next() still has to
        // parse it. Input that ends inside the prolog just ends the loop; the parser reports it
        // later.
        if (guard_.finished() || !window_.extend(position_))
            break;
    }
    prologChecked_ = true;
    return window_.failure();
}

HRESULT XmlScanner::markup() {
    if (!have(position_, 2))
        return fail(FAILED(window_.failure()) ? window_.failure() : MX_E_INPUTEND);
    switch (byteAt(position_ + 1)) {
    case '/':
        return endTag();
    case '?':
        return instruction();
    case '!':
        if (startsAt(position_, "<!--", 4))
            return comment();
        if (startsAt(position_, "<![CDATA[", 9))
            return cdata();
        // The guard stops at the first tag, so a declaration further on is caught here.
        if (startsAt(position_, "<!DOCTYPE", 9))
            return fail(WC_E_DTDPROHIBITED);
        // startsAt is also false when reading on failed, and the stream's own failure is then the
        // better answer.
        return fail(FAILED(window_.failure()) ? window_.failure() : WC_E_SYNTAX);
    default:
        return startTag();
    }
}

// May read on and so move the window: pointers from at() have to be fetched again after a call.
bool XmlScanner::startsAt(std::size_t offset, const char* text, std::size_t length) {
    return have(offset, length) && std::memcmp(window_.at(offset), text, length) == 0;
}

// Finds the ">" closing the tag at position_ (quoted ">" do not count), reading on as needed. A "<"
// before it means the tag is malformed, so a broken document is not read to its end in one tag.
bool XmlScanner::findTagEnd(std::size_t& end) {
    // The open quote character, or 0 outside quotes. Only the same character closes it: in a="it's
    // > b" the apostrophe and the ">" are both passed over.
    char quote = 0;
    for (std::size_t offset = position_ + 1;; ++offset) {
        if (!have(offset, 1)) {
            fail(FAILED(window_.failure()) ? window_.failure() : MX_E_INPUTEND);
            return false;
        }
        const char c = byteAt(offset);
        if (c == '<') {
            fail(WC_E_SYNTAX);
            return false;
        }
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            end = offset;
            return true;
        }
    }
}

// Counts the tag's line feeds while its bytes are still in the window, then steps past the ">".
// Pointers into the tag are done with after this.
void XmlScanner::consumeTag(std::size_t tagEnd) {
    const char* begin = window_.at(position_);
    line_ += static_cast<unsigned>(std::count(begin, begin + (tagEnd - position_), '\n'));
    position_ = tagEnd + 1;
}

// A name of the tag's bytes, widened into `into`; local is where its part after the last colon begins.
bool XmlScanner::parseName(const char*& p, const char* end, WideText& into, std::size_t& local) {
    const std::size_t start = into.size();
    local = start;
    for (bool firstChar = true; p < end; firstChar = false) {
        if (static_cast<unsigned char>(*p) < 0x80) {
            if (!(firstChar ? isAsciiNameStart(*p) : isAsciiNameChar(*p)))
                break;
            if (*p == ':')
                local = into.size() + 1;
            into.push(static_cast<wchar_t>(*p++));
            continue;
        }
        char32_t c = 0;
        const int length = decodeUtf8(p, static_cast<std::size_t>(end - p), c);
        // The end of the tag bounds the bytes, so a sequence cut short is malformed too and no
        // reason to read on.
        if (length <= 0 || !isXmlChar(c))
            return false;
        into.push(static_cast<wchar_t>(c));
        p += length;
    }
    return into.size() > start;
}

HRESULT XmlScanner::startTag() {
    if (stage_ == Stage::Epilog)
        return fail(WC_E_SYNTAX); // a second document element
    std::size_t tagEnd = 0;
    if (!findTagEnd(tagEnd))
        return failure_;
    // findTagEnd has brought the whole tag into the window and nothing below reads on, so plain
    // pointers hold until consumeTag.
    const char* p = window_.at(position_ + 1);
    const char* end = window_.at(tagEnd);
    const char* nameBegin = p;
    if (!parseName(p, end, name_, localStart_))
        return fail(WC_E_SYNTAX);
    // Counted in UTF-8 bytes, not in characters, as endTag compares raw bytes.
    const std::size_t nameLength = static_cast<std::size_t>(p - nameBegin);
    if (!parseAttributes(p, end, '/'))
        return fail(WC_E_SYNTAX);
    // The slash must be the last byte before ">": "<a/ >" is refused.
    empty_ = p < end && *p == '/';
    if (empty_ && p + 1 != end)
        return fail(WC_E_SYNTAX);
    if (!empty_) {
        // The 257th open element is refused. An empty element is never pushed, so it may still
        // stand inside 256 open ones.
        if (openStarts_.size() >= maximumDepth)
            return fail(WC_E_SYNTAX);
        // The names lie end to end in one string: with "a" and "bc" open, openNames_ is "abc" and
        // openStarts_ holds 0 and 1.
        openStarts_.push_back(openNames_.size());
        openNames_.append(nameBegin, nameLength);
    }
    // An empty document element opens and closes at once, so only the epilog can follow.
    stage_ = empty_ && openStarts_.empty() ? Stage::Epilog : Stage::Content;
    consumeTag(tagEnd);
    return deliver(XmlNodeType_Element);
}

// Attributes up to `terminator` or the tag's end, each preceded by whitespace. p ends on the
// terminator or at end.
bool XmlScanner::parseAttributes(const char*& p, const char* end, char terminator) {
    for (;;) {
        const char* before = p;
        while (p < end && isSpace(*p))
            ++p;
        if (p == end || *p == terminator)
            return true;
        // No whitespace was passed, as in a="1"b="2".
        if (p == before)
            return false;
        Attribute attribute{};
        // Points into the window and serves only the comparison of names while this tag is parsed.
        // The other fields are offsets, since attributeText_ may move as it grows.
        attribute.raw = p;
        attribute.name = attributeText_.size();
        if (!parseName(p, end, attributeText_, attribute.local))
            return false;
        attribute.rawLength = static_cast<std::size_t>(p - attribute.raw);
        attribute.nameEnd = attributeText_.size();
        // The zero ends the name, so that a pointer into attributeText_ works as a string of its
        // own; the value gets one too.
        attributeText_.push(0);
        // Whole names are compared, prefix included, so a:x and b:x may stand together.
        for (const Attribute& earlier : attributes_)
            if (earlier.rawLength == attribute.rawLength &&
                std::memcmp(earlier.raw, attribute.raw, attribute.rawLength) == 0)
                return false;
        while (p < end && isSpace(*p))
            ++p;
        if (p == end || *p++ != '=')
            return false;
        while (p < end && isSpace(*p))
            ++p;
        attribute.value = attributeText_.size();
        if (!parseAttributeValue(p, end))
            return false;
        attribute.valueEnd = attributeText_.size();
        attributeText_.push(0);
        attributes_.push_back(attribute);
    }
}

// A quoted value: references resolved, each tab, line feed and carriage return (a CR LF pair once)
// becomes a space, as XML normalises attribute values.
bool XmlScanner::parseAttributeValue(const char*& p, const char* end) {
    if (p == end || (*p != '"' && *p != '\''))
        return false;
    const char quote = *p++;
    while (p < end && *p != quote) {
        const char c = *p;
        char32_t character = 0;
        if (c == '<') {
            return false;
        } else if (c == '&') {
            // The character goes in as it is: "&#10;" stays a line feed, while one written
            // directly becomes a space.
            if (!resolveReference(p, end, character))
                return false;
        } else if (isSpace(c)) {
            p += c == '\r' && p + 1 < end && p[1] == '\n' ? 2 : 1;
            character = ' ';
        } else {
            const int length = decodeUtf8(p, static_cast<std::size_t>(end - p), character);
            if (length <= 0 || !isXmlChar(character))
                return false;
            p += length;
        }
        attributeText_.push(static_cast<wchar_t>(character));
    }
    if (p == end)
        return false;
    ++p;
    return true;
}

// The reference at p ("&...;" within end): a predefined entity or a character reference. Every other
// entity would need a DTD, which this reader never has.
bool XmlScanner::resolveReference(const char*& p, const char* end, char32_t& c) const {
    const char* semicolon = static_cast<const char*>(std::memchr(p, ';', static_cast<std::size_t>(end - p)));
    if (semicolon == nullptr)
        return false;
    const std::string_view name(p + 1, static_cast<std::size_t>(semicolon - p - 1));
    // p is past the semicolon even if the name turns out to be unknown; callers give up on false
    // and do not use it.
    p = semicolon + 1;
    static constexpr std::pair<std::string_view, char32_t> predefined[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [entity, character] : predefined) {
        if (name == entity) {
            c = character;
            return true;
        }
    }
    if (name.size() < 2 || name[0] != '#')
        return false;
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    // Eight digits cannot overflow 32 bits, even as FFFFFFFF. For "&#x41;" the digits are "41",
    // and 4 * 16 + 1 = 65 is "A".
    if (digits.empty() || digits.size() > 8)
        return false;
    char32_t value = 0;
    for (const char d : digits) {
        int digit = -1;
        if (d >= '0' && d <= '9')
            digit = d - '0';
        else if (hex && d >= 'a' && d <= 'f')
            digit = d - 'a' + 10;
        else if (hex && d >= 'A' && d <= 'F')
            digit = d - 'A' + 10;
        if (digit < 0)
            return false;
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    }
    c = value;
    // The number must also be a character XML allows, so "&#0;" and surrogates are refused.
    return isXmlChar(value);
}

HRESULT XmlScanner::endTag() {
    std::size_t tagEnd = 0;
    if (!findTagEnd(tagEnd))
        return failure_;
    if (openStarts_.empty())
        return fail(WC_E_SYNTAX);
    const char* p = window_.at(position_ + 2);
    const char* end = window_.at(tagEnd);
    const char* nameBegin = p;
    if (!parseName(p, end, name_, localStart_))
        return fail(WC_E_SYNTAX);
    const std::string_view written(nameBegin, static_cast<std::size_t>(p - nameBegin));
    // The innermost name is the last one in openNames_, so it runs from its start to the string's
    // end. The view holds until the resize below.
    const std::string_view open = std::string_view(openNames_).substr(openStarts_.back());
    while (p < end && isSpace(*p))
        ++p;
    if (p != end || written != open)
        return fail(WC_E_SYNTAX);
    openNames_.resize(openStarts_.back());
    openStarts_.pop_back();
    // Counted again after the pop, so an end tag has the same depth as its start tag.
    depth_ = static_cast<unsigned>(openStarts_.size());
    if (openStarts_.empty())
        stage_ = Stage::Epilog;
    consumeTag(tagEnd);
    return deliver(XmlNodeType_EndElement);
}

// "<?target data?>"; the declaration "<?xml ...?>" only as the very first bytes.
HRESULT XmlScanner::instruction() {
    const std::size_t nameBegin = position_ + 2;
    std::size_t nameEnd = nameBegin;
    // Every byte from 0x80 on is let through here and decoded by parseName afterwards. The loop
    // may read on, so it works with offsets and pointers are taken only after it.
    while (have(nameEnd, 1) &&
           (static_cast<unsigned char>(byteAt(nameEnd)) >= 0x80 || isAsciiNameChar(byteAt(nameEnd))))
        ++nameEnd;
    const char* p = window_.at(nameBegin);
    if (!parseName(p, window_.at(nameEnd), name_, localStart_) || p != window_.at(nameEnd))
        return fail(WC_E_SYNTAX);
    // The name is reserved in every spelling: "<?XML" fails even at the start, and "<?xml"
    // anywhere but there.
    if (equalsIgnoringCase(name_.data(), name_.size(), "XML")) {
        if (!first_ || std::wmemcmp(name_.data(), L"xml", 3) != 0)
            return fail(WC_E_SYNTAX); // reserved, and the declaration only comes first
        std::size_t tagEnd = 0;
        if (!findTagEnd(tagEnd))
            return failure_;
        return declaration(tagEnd);
    }
    position_ = nameEnd;
    if (!have(position_, 2))
        return fail(FAILED(window_.failure()) ? window_.failure() : MX_E_INPUTEND);
    // The target must be followed by whitespace or by the closing "?>" itself.
    if (!isSpace(byteAt(position_)) && !startsAt(position_, "?>", 2))
        return fail(WC_E_SYNTAX);
    // This whitespace is not part of the value. Its line feeds are counted here because
    // delimited() counts only what it reads.
    while (have(position_, 1) && isSpace(byteAt(position_))) {
        line_ += byteAt(position_) == '\n';
        ++position_;
    }
    return delimited("?>", '?', XmlNodeType_ProcessingInstruction);
}

// The pseudo-attributes of "<?xml ...?>" become the node's attributes; the encoding it names must be
// the one the bytes are in.
HRESULT XmlScanner::declaration(std::size_t tagEnd) {
    // Past "<?xml".
    const char* p = window_.at(position_ + 5);
    const char* end = window_.at(tagEnd);
    // The byte before ">" must be the closing "?", and the attributes must reach exactly up to it;
    // an earlier "?" would leave p short.
    if (end[-1] != '?' || !parseAttributes(p, end - 1, '?') || p != end - 1)
        return fail(WC_E_SYNTAX);
    for (const Attribute& attribute : attributes_) {
        const wchar_t* name = attributeText_.data() + attribute.name;
        if (std::wcscmp(name, L"encoding") != 0)
            continue;
        const wchar_t* value = attributeText_.data() + attribute.value;
        const std::size_t length = attribute.valueEnd - attribute.value;
        // The window holds UTF-8 in any case; encoding() tells what the input was in before that.
        // ASCII names pass because ASCII text is UTF-8 as well.
        const bool utf8 = window_.encoding() == SourceEncoding::Utf8;
        const bool known = utf8 ? equalsIgnoringCase(value, length, "UTF-8") ||
                                      equalsIgnoringCase(value, length, "US-ASCII") ||
                                      equalsIgnoringCase(value, length, "ASCII")
                                : equalsIgnoringCase(value, length, "UTF-16") ||
                                      equalsIgnoringCase(value, length, "UTF-16LE") ||
                                      equalsIgnoringCase(value, length, "UTF-16BE");
        if (!known)
            return fail(MX_E_ENCODING);
    }
    consumeTag(tagEnd);
    return deliver(XmlNodeType_XmlDeclaration);
}

HRESULT XmlScanner::comment() {
    // Stepping over all four bytes keeps the opening dashes from counting towards the end: "<!-->"
    // is still open.
    position_ += 4;
    return delimited("-->", '-', XmlNodeType_Comment);
}

HRESULT XmlScanner::cdata() {
    // Character data, even if empty, belongs inside the document element.
    if (stage_ != Stage::Content)
        return fail(WC_E_SYNTAX);
    position_ += 9;
    return delimited("]]>", ']', XmlNodeType_CDATA);
}

// Content up to `terminator`, whose first byte is `stop`, as the node's value. In a comment "--" may
// only come before its closing ">".
HRESULT XmlScanner::delimited(const char* terminator, char stop, XmlNodeType type) {
    const std::size_t terminatorLength = std::strlen(terminator);
    PlainRun run;
    for (;;) {
        // Only bytes from position_ on are kept; what is already in value_ may leave the window,
        // so a long value never has to fit in it.
        if (remaining() == 0 && !window_.extend(position_))
            return fail(FAILED(window_.failure()) ? window_.failure() : MX_E_INPUTEND);
        const std::size_t taken =
            plainRun(window_.at(position_), remaining(), value_.reserve(remaining()), stop, stop, run);
        value_.grow(taken);
        position_ += taken;
        // The run used up the window without meeting a stop; the top of the loop reads on.
        if (remaining() == 0)
            continue;
        if (byteAt(position_) != stop) {
            if (!takeSpecial(value_, run))
                return failure_;
            continue;
        }
        // Reads on if needed, so a terminator cut by a block's end is still found.
        if (startsAt(position_, terminator, terminatorLength)) {
            position_ += terminatorLength;
            break;
        }
        if (type == XmlNodeType_Comment && startsAt(position_, "--", 2))
            return fail(WC_E_SYNTAX);
        // A stop byte that begins no terminator is content, like the "]" in "a]b".
        value_.push(static_cast<wchar_t>(stop));
        ++position_;
    }
    // Added only at the end, so a failure within the content is recorded at the line where the
    // content began.
    line_ += static_cast<unsigned>(run.lineFeeds);
    return deliver(type);
}

// The byte at position_ that plainRun stopped at and that is not a stop byte: a carriage return
// (with a following line feed, one line feed), another control character (refused) or a UTF-8
// sequence.
bool XmlScanner::takeSpecial(WideText& into, PlainRun& run) {
    const char c = byteAt(position_);
    if (c == '\r') {
        ++run.lineFeeds;
        into.push(L'\n');
        // startsAt may fetch the next block, so a pair cut between its two bytes still gives one
        // line feed.
        position_ += startsAt(position_, "\r\n", 2) ? 2 : 1;
        return true;
    }
    // The result does not matter: near the end of the input fewer than four bytes may be left, and
    // the decoder judges those. A length of -1 then means the input ended inside a sequence.
    have(position_, 4);
    char32_t character = 0;
    const int length = decodeUtf8(window_.at(position_), std::min<std::size_t>(remaining(), 4), character);
    if (length <= 0 || !isXmlChar(character)) {
        fail(FAILED(window_.failure()) ? window_.failure() : WC_E_SYNTAX);
        return false;
    }
    run.onlySpace = false;
    into.push(static_cast<wchar_t>(character));
    position_ += static_cast<std::size_t>(length);
    return true;
}

// A reference in text; it is never longer than "&#x10FFFF;" unless it is malformed.
bool XmlScanner::takeReference(WideText& into) {
    // Two more than the ten bytes of the longest regular form. The bound also keeps a stray "&"
    // from searching the whole window for a semicolon.
    constexpr std::size_t longest = 12;
    have(position_, longest);
    const char* p = window_.at(position_);
    char32_t c = 0;
    if (!resolveReference(p, p + std::min(remaining(), longest), c)) {
        fail(FAILED(window_.failure()) ? window_.failure() : WC_E_SYNTAX);
        return false;
    }
    into.push(static_cast<wchar_t>(c));
    // Turns the pointer back into a distance, as position_ is an absolute offset.
    position_ += static_cast<std::size_t>(p - window_.at(position_));
    return true;
}

// Text up to the next markup: Text, or Whitespace when it holds nothing else. Outside the document
// element only whitespace may stand.
HRESULT XmlScanner::characterData() {
    PlainRun run;
    for (;;) {
        // The end of the input ends the text without an error; if elements are still open, the
        // following next() refuses the document.
        if (remaining() == 0 && !window_.extend(position_))
            break;
        const std::size_t taken =
            plainRun(window_.at(position_), remaining(), value_.reserve(remaining()), '<', '&', run);
        value_.grow(taken);
        position_ += taken;
        if (remaining() == 0)
            continue;
        const char c = byteAt(position_);
        if (c == '<')
            break;
        if (c == '&') {
            // Even a reference to a space makes the node Text rather than Whitespace.
            run.onlySpace = false;
            if (!takeReference(value_))
                return failure_;
        } else if (!takeSpecial(value_, run)) {
            return failure_;
        }
    }
    // extend() also returns false on failure, so text cut off by a broken stream is not delivered
    // as if complete.
    if (FAILED(window_.failure()))
        return fail(window_.failure());
    line_ += static_cast<unsigned>(run.lineFeeds);
    if (stage_ != Stage::Content && !run.onlySpace)
        return fail(WC_E_SYNTAX);
    return deliver(run.onlySpace ? XmlNodeType_Whitespace : XmlNodeType_Text);
}

HRESULT XmlScanner::deliver(XmlNodeType type) {
    type_ = type;
    return S_OK;
}

// The first failure wins, with its line; later calls return the same code. The stream and the
// texts are given up at once, so nothing of the broken node can be read.
HRESULT XmlScanner::fail(HRESULT code) {
    if (!failed()) {
        failure_ = code;
        errorLine_ = line_;
    }
    type_ = XmlNodeType_None;
    window_.detach();
    name_.release();
    value_.release();
    attributeText_.release();
    attributes_.clear();
    return failure_;
}

// Other node types give an empty string instead of null.
const wchar_t* XmlScanner::localName(std::size_t& length) {
    const bool named = type_ == XmlNodeType_Element || type_ == XmlNodeType_EndElement ||
                       type_ == XmlNodeType_ProcessingInstruction || type_ == XmlNodeType_XmlDeclaration;
    if (!named || name_.size() == 0) {
        length = 0;
        return L"";
    }
    // Only the part after the last colon: "x:item" has 6 characters and localStart_ 2, so the
    // length is 4.
    length = name_.size() - localStart_;
    return name_.text() + localStart_;
}

const wchar_t* XmlScanner::value(std::size_t& length) {
    const bool valued = type_ == XmlNodeType_Text || type_ == XmlNodeType_CDATA ||
                        type_ == XmlNodeType_Comment || type_ == XmlNodeType_Whitespace ||
                        type_ == XmlNodeType_ProcessingInstruction;
    if (!valued) {
        length = 0;
        return L"";
    }
    length = value_.size();
    return value_.text();
}

// The index is not checked: it must be below attributeCount(). The result ends in the zero pushed
// after the name.
const wchar_t* XmlScanner::attributeLocalName(std::size_t index, std::size_t& length) const {
    const Attribute& attribute = attributes_[index];
    length = attribute.nameEnd - attribute.local;
    return attributeText_.data() + attribute.local;
}

const wchar_t* XmlScanner::attributeValue(std::size_t index, std::size_t& length) const {
    const Attribute& attribute = attributes_[index];
    length = attribute.valueEnd - attribute.value;
    return attributeText_.data() + attribute.value;
}

} // namespace xmllite
