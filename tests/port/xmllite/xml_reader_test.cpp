/*
 * Feeds whole documents to the XML reader and compares the nodes it delivers and the HRESULT it
 * ends with. readerOver puts a reader on a memory stream, and readAll pulls nodes until Read stops
 * returning S_OK, turning each into one line of text through describe and attributesOf, so a test
 * can compare a single string and a single code. Tests that need a value's length, a line number
 * or several live readers call the reader themselves. The out-of-memory test runs in child
 * processes, where a stream without end meets a cap on address space.
 */
#include "../../address_space_limit.h"

#include <port_com.h>
#include <shlwapi.h>
#include <xmllite.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr IID IID_IUnknownButNotReader = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};

struct ReadOutcome {
    std::wstring events; // one line per node the reader delivered
    HRESULT result;      // what the last Read returned (S_FALSE at a clean end)
};

// Hands back a reader with one reference, which the caller must release. Callers pass temporary
// strings, so the document may be gone before the first Read; that works because SHCreateMemStream
// makes its own copy of the bytes.
IXmlReader* readerOver(const std::string& document) {
    IXmlReader* reader = nullptr;
    EXPECT_EQ(CreateXmlReader(IID_IXmlReader, reinterpret_cast<void**>(&reader), nullptr), S_OK);
    EXPECT_EQ(reader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit), S_OK);
    IStream* stream =
        SHCreateMemStream(reinterpret_cast<const BYTE*>(document.data()), static_cast<UINT>(document.size()));
    EXPECT_EQ(reader->SetInput(stream), S_OK);
    stream->Release(); // the reader keeps its own reference
    return reader;
}

// Moves the reader from the element or declaration onto its attributes and leaves it there, so ask
// for anything about the node itself first. Names are local names: xmlns:xi comes out as xi.
std::wstring attributesOf(IXmlReader* reader) {
    std::wstring out;
    for (HRESULT hr = reader->MoveToFirstAttribute(); hr == S_OK; hr = reader->MoveToNextAttribute()) {
        LPCWSTR name = nullptr;
        LPCWSTR value = nullptr;
        EXPECT_EQ(reader->GetLocalName(&name, nullptr), S_OK);
        EXPECT_EQ(reader->GetValue(&value, nullptr), S_OK);
        out += L" " + std::wstring(name) + L"=" + value;
    }
    return out;
}

std::wstring describe(IXmlReader* reader, XmlNodeType type) {
    LPCWSTR namePointer = nullptr;
    LPCWSTR valuePointer = nullptr;
    reader->GetLocalName(&namePointer, nullptr);
    reader->GetValue(&valuePointer, nullptr);
    const std::wstring name = namePointer; // the texts last only until the reader moves
    const std::wstring value = valuePointer;
    switch (type) {
    case XmlNodeType_Element: {
        // Asked before attributesOf moves the reader off the element.
        const bool empty = reader->IsEmptyElement();
        return L"<" + name + attributesOf(reader) + (empty ? L"/>" : L">");
    }
    case XmlNodeType_EndElement:
        return L"</" + name + L">";
    case XmlNodeType_Text:
        return L"text " + value;
    case XmlNodeType_CDATA:
        return L"cdata " + value;
    case XmlNodeType_Comment:
        return L"comment " + value;
    case XmlNodeType_ProcessingInstruction:
        return L"pi " + name;
    case XmlNodeType_Whitespace:
        return L"whitespace";
    case XmlNodeType_XmlDeclaration:
        return L"<?" + name + attributesOf(reader) + L"?>";
    default:
        return L"other";
    }
}

// ASCII text as UTF-16 little-endian with its byte-order mark.
std::string utf16le(const std::string& ascii) {
    // FF FE is the little-endian mark. Each character is followed by a zero byte, so 'a' becomes
    // 61 00, which is right for ASCII only.
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

ReadOutcome readAll(const std::string& document) {
    IXmlReader* reader = readerOver(document);
    ReadOutcome outcome{L"", S_OK};
    XmlNodeType type = XmlNodeType_None;
    // The loop ends at S_FALSE as well as at a failure, and the stored result tells the two apart.
    // Nodes delivered before a failure stay in events.
    while ((outcome.result = reader->Read(&type)) == S_OK)
        outcome.events += describe(reader, type) + L"\n";
    reader->Release();
    return outcome;
}

} // namespace

TEST(XmlReader, DeliversTheNodesOfADocumentInOrder) {
    const ReadOutcome outcome = readAll("<?xml version=\"1.0\"?>\n"
                                        "<COLLADA version=\"1.4.1\">\n"
                                        "  <!-- note --><?tool x?>\n"
                                        "  <input semantic=\"POSITION\" source=\"#p\"/>\n"
                                        "  <float_array count=\"2\">1 2</float_array>\n"
                                        "  <p><![CDATA[AAAA]]></p>\n"
                                        "</COLLADA>\n");
    EXPECT_EQ(outcome.result, S_FALSE);
    // The two spaces after "comment" are the separator and the comment's own first one. The empty
    // input element has no closing line, and the line feed after the document element is still a
    // whitespace node.
    EXPECT_EQ(outcome.events, L"<?xml version=1.0?>\nwhitespace\n<COLLADA version=1.4.1>\nwhitespace\n"
                              L"comment  note \npi tool\nwhitespace\n"
                              L"<input semantic=POSITION source=#p/>\nwhitespace\n<float_array count=2>\n"
                              L"text 1 2\n</float_array>\nwhitespace\n<p>\ncdata AAAA\n</p>\nwhitespace\n"
                              L"</COLLADA>\nwhitespace\n");
}

TEST(XmlReader, ReadsUtf16Documents) {
    const ReadOutcome outcome =
        readAll(utf16le("<?xml version=\"1.0\" encoding=\"UTF-16\"?><a b=\"c\">d</a>"));
    EXPECT_EQ(outcome.result, S_FALSE);
    EXPECT_EQ(outcome.events, L"<?xml version=1.0 encoding=UTF-16?>\n<a b=c>\ntext d\n</a>\n");
}

TEST(XmlReader, ByteOrderMarksChooseTheEncoding) {
    // The last document is "<a/>" in UTF-16 big-endian. Its length of 10, two mark bytes and four
    // pairs, is given because the zero bytes would otherwise end the string.
    const std::string documents[] = {"\xEF\xBB\xBF<a/>", utf16le("<a/>"),
                                     std::string("\xFE\xFF\0<\0a\0/\0>", 10)};
    for (const std::string& document : documents) {
        const ReadOutcome outcome = readAll(document);
        EXPECT_EQ(outcome.result, S_FALSE);
        EXPECT_EQ(outcome.events, L"<a/>\n");
    }
}

TEST(XmlReader, TextIsWideAndCharacterReferencesAreResolved) {
    // In UTF-8, C3 A4 is ä and E2 82 AC is €. The references &#x41; and &lt; join the text around
    // them, so one text node arrives, not several.
    const ReadOutcome outcome = readAll("<a n=\"\xC3\xA4&amp;\">\xE2\x82\xAC &#x41;&lt;</a>");
    EXPECT_EQ(outcome.result, S_FALSE);
    EXPECT_EQ(outcome.events, L"<a n=\u00e4&>\ntext \u20ac A<\n</a>\n");
}

TEST(XmlReader, ALargeCDataSectionArrivesAsOneNode) {
    const std::string payload(3 << 20, 'Q');
    IXmlReader* reader = readerOver("<a><![CDATA[" + payload + "]]></a>");
    XmlNodeType type = XmlNodeType_None;
    ASSERT_EQ(reader->Read(&type), S_OK);
    ASSERT_EQ(reader->Read(&type), S_OK);
    ASSERT_EQ(type, XmlNodeType_CDATA);
    LPCWSTR value = nullptr;
    UINT length = 0;
    ASSERT_EQ(reader->GetValue(&value, &length), S_OK);
    EXPECT_EQ(length, payload.size());
    // The end tag comes straight after, so no remainder of the section is delivered as a second
    // node.
    ASSERT_EQ(reader->Read(&type), S_OK);
    EXPECT_EQ(type, XmlNodeType_EndElement);
    reader->Release();
}

// The storage of a large value outlives its reader, for the next one: readers alive together, or one
// taking what another left, each keep their own value whole.
TEST(XmlReader, LargeValuesOfSeveralReadersStayTheirOwn) {
    // Leaves the reader standing on its text node, so the value can still be fetched after other
    // readers have been made.
    auto readerAtText = [](char letter, std::size_t size) {
        IXmlReader* reader = readerOver("<a>" + std::string(size, letter) + "</a>");
        XmlNodeType type = XmlNodeType_None;
        EXPECT_EQ(reader->Read(&type), S_OK);
        EXPECT_EQ(reader->Read(&type), S_OK);
        EXPECT_EQ(type, XmlNodeType_Text);
        return reader;
    };
    auto expectText = [](IXmlReader* reader, char letter, std::size_t size) {
        LPCWSTR value = nullptr;
        UINT length = 0;
        ASSERT_EQ(reader->GetValue(&value, &length), S_OK);
        ASSERT_EQ(length, size);
        EXPECT_EQ(std::wstring(value, length), std::wstring(size, static_cast<wchar_t>(letter)));
    };
    // The values of second, third and fourth are checked only after all the readers have stored
    // theirs, so storage used twice would show as a wrong letter. The third value is larger than
    // the one first held, the fourth smaller.
    IXmlReader* first = readerAtText('A', 3 << 20);
    IXmlReader* second = readerAtText('B', 5 << 20);
    expectText(first, 'A', 3 << 20);
    first->Release();
    IXmlReader* third = readerAtText('C', 6 << 20); // more than the storage first left behind
    IXmlReader* fourth = readerAtText('D', 1 << 20);
    expectText(second, 'B', 5 << 20);
    expectText(third, 'C', 6 << 20);
    expectText(fourth, 'D', 1 << 20);
    second->Release();
    third->Release();
    fourth->Release();
}

// One malformed document per line: the reading fails, and keeps failing with the same code.
TEST(XmlReader, MalformedDocumentsStopWithAFailure) {
    struct Case {
        const char* document;
        HRESULT result;
    };
    // Input that ends inside elements or inside a character is a syntax failure; input that ends
    // inside a CDATA section has a code of its own.
    const Case cases[] = {
        {"<a><b></a>", WC_E_SYNTAX},                                      // mismatched end tag
        {"<a><b>", WC_E_SYNTAX},                                          // document ends inside elements
        {"", WC_E_SYNTAX},                                                // no document element
        {"<a x=\"1\" x=\"2\"/>", WC_E_SYNTAX},                            // attribute twice
        {"<a>&undeclared;</a>", WC_E_SYNTAX},                             // entity never declared
        {"<a/><b/>", WC_E_SYNTAX},                                        // second document element
        {"<a>\x01</a>", WC_E_SYNTAX},                                     // character XML forbids
        {"<a>\xC3\x28</a>", WC_E_SYNTAX},                                 // broken UTF-8
        {"<?xml version=\"1.0\" encoding=\"nope\"?><a/>", MX_E_ENCODING}, // unknown encoding
        {"\xEF\xBB\xBF", WC_E_SYNTAX},                                    // a byte-order mark alone
        {"<a>\xE2\x82", WC_E_SYNTAX},                                     // input ends inside a character
        {"<a b=\"<\"/>", WC_E_SYNTAX},                                    // "<" in an attribute value
        {"<a><!-- x -- y --></a>", WC_E_SYNTAX},                          // "--" inside a comment
        {"<a><?xml version=\"1.0\"?></a>", WC_E_SYNTAX},                  // declaration not first
        {"text<a/>", WC_E_SYNTAX},                                        // text outside the element
        {"<a><![CDATA[x", MX_E_INPUTEND},                                 // unfinished section
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        IXmlReader* reader = readerOver(c.document);
        XmlNodeType type = XmlNodeType_None;
        HRESULT result = S_OK;
        while ((result = reader->Read(&type)) == S_OK) {
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(reader->Read(&type), c.result);
        reader->Release();
    }
}

// Nothing is read ahead of the node delivered: every node before a fault arrives.
TEST(XmlReader, EveryNodeBeforeAFaultIsDelivered) {
    std::string document = "<a>";
    std::wstring expected = L"<a>\n";
    // 20,000 elements of four bytes put the wrong end tag more than 80,000 bytes into the
    // document. A reader that parsed everything first would deliver none of them.
    for (int i = 0; i < 20000; ++i) {
        document += "<k/>";
        expected += L"<k/>\n";
    }
    const ReadOutcome outcome = readAll(document + "</b>");
    EXPECT_EQ(outcome.result, WC_E_SYNTAX);
    EXPECT_EQ(outcome.events, expected);
}

TEST(XmlReader, ReportsTheLineOfTheFault) {
    IXmlReader* reader = readerOver("<a>\n<b>\n</c>\n</a>");
    XmlNodeType type = XmlNodeType_None;
    // Read fails on </c>, which does not match the open b and stands on the third line, counting
    // from 1.
    while (reader->Read(&type) == S_OK) {
    }
    UINT line = 0;
    EXPECT_EQ(reader->GetLineNumber(&line), S_OK);
    EXPECT_EQ(line, 3u);
    reader->Release();
}

// Runs of text long enough to be taken many bytes at a time: where the one character that is not
// whitespace stands (or a stop, or a byte beyond ASCII) decides the node's kind and value, and every
// line feed before a fault counts towards its line.
TEST(XmlReader, LongRunsKeepTheirKindValueAndLines) {
    const std::string odd[] = {"x", "&amp;", "\xC3\xA4", "\r"};
    for (std::size_t length = 1; length <= 100; length += 3) {
        // The position runs up to length itself: with length 10 and at = 10 no odd character is
        // put in, which leaves a run of pure whitespace.
        for (std::size_t at = 0; at <= length; at += 5) {
            for (const std::string& character : odd) {
                std::string run;
                for (std::size_t i = 0; i < length; ++i) {
                    // Every fifth position is a line feed, and length shifts where they fall: with
                    // length 4 the only one is at i = 3, as 3 × 7 + 4 = 25. The other positions
                    // are tabs and spaces.
                    const bool feed = (i * 7 + length) % 5 == 0;
                    run += i == at ? character : feed ? "\n" : i % 3 == 0 ? "\t" : " ";
                }
                SCOPED_TRACE(run);
                IXmlReader* reader = readerOver("<a>" + run + "</b>");
                XmlNodeType type = XmlNodeType_None;
                ASSERT_EQ(reader->Read(&type), S_OK);
                ASSERT_EQ(reader->Read(&type), S_OK);
                // A carriage return is normalised to a line feed, so the run stays whitespace.
                const bool onlySpace = at >= length || character == "\r";
                EXPECT_EQ(type, onlySpace ? XmlNodeType_Whitespace : XmlNodeType_Text);
                LPCWSTR value = nullptr;
                reader->GetValue(&value, nullptr);
                std::wstring expected;
                // Works out the value the reader must give: &amp; makes one '&' and skips four
                // more bytes, the pair C3 A4 makes one ä, and a carriage return makes one line
                // feed, taking a following line feed with it, so that pair adds one character and
                // not two.
                for (std::size_t i = 0; i < run.size(); ++i)
                    expected += run.compare(i, 5, "&amp;") == 0      ? (i += 4, L'&')
                                : run.compare(i, 2, "\xC3\xA4") == 0 ? (++i, L'\u00E4')
                                : run[i] == '\r' ? (i += run.compare(i, 2, "\r\n") == 0, L'\n')
                                                 : static_cast<wchar_t>(run[i]);
                EXPECT_EQ(std::wstring(value), expected);
                EXPECT_EQ(reader->Read(&type), WC_E_SYNTAX);
                UINT line = 0;
                reader->GetLineNumber(&line);
                EXPECT_EQ(line, 1 + std::count(expected.begin(), expected.end(), L'\n'));
                reader->Release();
            }
        }
    }
}

// A document type definition ends the reading before anything of the document is delivered, and no
// entity it declares is ever expanded or fetched, internal or external.
TEST(XmlReader, DocumentTypeDefinitionsAreRefused) {
    // The file really exists and holds a known word, so fetching it could succeed; the empty event
    // string then shows that nothing of it came through.
    const std::string secretPath = ::testing::TempDir() + "xmllite_secret.txt";
    std::FILE* secret = std::fopen(secretPath.c_str(), "w");
    ASSERT_NE(secret, nullptr);
    std::fputs("SECRET", secret);
    std::fclose(secret);
    // The last document would expand to 4,000 letters: a is 10, b is 100, c is 1,000, and c is
    // used four times. The one with a comment and an instruction in front holds "<a/>" in both, so
    // text that merely looks like an element must not pass for the start of the content.
    const std::string documents[] = {
        "<!DOCTYPE a [<!ENTITY e \"expanded\">]><a>&e;</a>",
        "<!DOCTYPE a [<!ENTITY e SYSTEM \"file://" + secretPath + "\">]><a>&e;</a>",
        "<!DOCTYPE a [<!ENTITY e SYSTEM \"" + secretPath + "\">]><a>&e;</a>",
        "<!DOCTYPE a SYSTEM \"http://localhost:9/a.dtd\"><a/>",
        "<!DOCTYPE a [<!ENTITY % p SYSTEM \"" + secretPath + "\"> %p;]><a/>",
        "<!DOCTYPE a [<!ATTLIST a x CDATA \"default\">]><a/>",
        "<?xml version=\"1.0\"?><!-- <a/> --><?pi <a/>?><!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>",
        utf16le("<?xml version=\"1.0\" encoding=\"UTF-16\"?><!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>"),
        "<!DOCTYPE a [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><a>&c;&c;&c;&c;</a>",
    };
    for (const std::string& document : documents) {
        SCOPED_TRACE(document);
        const ReadOutcome outcome = readAll(document);
        EXPECT_EQ(outcome.result, WC_E_DTDPROHIBITED);
        // Not even the XML declaration comes through, though it stands before the type definition
        // in two of the documents.
        EXPECT_EQ(outcome.events, L"");
    }
    std::remove(secretPath.c_str());
}

TEST(XmlReader, XIncludeIsNotProcessed) {
    const ReadOutcome outcome = readAll("<a xmlns:xi=\"http://www.w3.org/2001/XInclude\">"
                                        "<xi:include href=\"/etc/hostname\" parse=\"text\"/></a>");
    // The xi:include element arrives as an ordinary empty element under its local name, and the
    // file it names is not read in its place.
    EXPECT_EQ(outcome.result, S_FALSE);
    EXPECT_EQ(outcome.events, L"<a xi=http://www.w3.org/2001/XInclude>\n"
                              L"<include href=/etc/hostname parse=text/>\n</a>\n");
}

TEST(XmlReader, RefusesWhatItDoesNotOffer) {
    IXmlReader* reader = nullptr;
    EXPECT_EQ(CreateXmlReader(IID_IUnknownButNotReader, reinterpret_cast<void**>(&reader), nullptr),
              E_NOINTERFACE);
    EXPECT_EQ(reader, nullptr);
    ASSERT_EQ(CreateXmlReader(IID_IXmlReader, reinterpret_cast<void**>(&reader), nullptr), S_OK);
    EXPECT_EQ(reader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Parse), E_INVALIDARG);
    XmlNodeType type = XmlNodeType_None;
    EXPECT_EQ(reader->Read(&type), XML_E_READERNOINPUT);
    // A null input is accepted, but the Read after it must still fail; the test leaves the code
    // open.
    EXPECT_EQ(reader->SetInput(nullptr), S_OK);
    EXPECT_TRUE(FAILED(reader->Read(&type)));
    EXPECT_EQ(reader->Release(), 0u);
}

namespace {

// `opening`, then `filler` for ever: a node that never ends, which the reader must hold whole.
class EndlessStream final : public ComObject<IStream> {
public:
    EndlessStream(std::string opening, char filler) : opening_(std::move(opening)), filler_(filler) {}

    // Gives out the rest of the opening first, then filler: for "<a>" and a size of 8 that is 3
    // bytes of opening and 5 of filler, and later reads are filler only. It reports a full read
    // each time, so the reader meets no end of input.
    HRESULT Read(void* buffer, ULONG size, ULONG* read) override {
        auto* out = static_cast<char*>(buffer);
        const ULONG head = std::min<ULONG>(size, static_cast<ULONG>(opening_.size() - sent_));
        std::memcpy(out, opening_.data() + sent_, head);
        sent_ += head;
        std::memset(out + head, filler_, size - head);
        if (read != nullptr)
            *read = size;
        return S_OK;
    }
    HRESULT Write(const void*, ULONG, ULONG*) override { return E_NOTIMPL; }
    HRESULT Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    HRESULT SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    HRESULT Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
    HRESULT Clone(IStream**) override { return E_NOTIMPL; }

private:
    std::string opening_;
    // Never more than opening_.size(), because Read caps each step at what is left; the
    // subtraction there cannot wrap.
    std::size_t sent_ = 0;
    char filler_;
};

// Reads until the reader fails; exits 0 when it failed with E_OUTOFMEMORY and repeats it.
[[noreturn]] void readUntilMemoryRunsOut(const char* opening, char filler) {
    // The cap is for the whole process, so this belongs in a death test's child. Exit code 2 tells
    // a cap that could not be set from a wrong result of the reader, which is 1.
    if (!capAddressSpaceGrowth(128u << 20))
        std::_Exit(2);
    IXmlReader* reader = nullptr;
    CreateXmlReader(IID_IXmlReader, reinterpret_cast<void**>(&reader), nullptr);
    auto* stream = new EndlessStream(opening, filler);
    reader->SetInput(stream);
    stream->Release();
    XmlNodeType type = XmlNodeType_None;
    HRESULT result = S_OK;
    while (result == S_OK)
        result = reader->Read(&type);
    // Asked again before the release: running out must be a lasting state, not one that a retry
    // gets past.
    const bool repeated = reader->Read(&type) == E_OUTOFMEMORY;
    reader->Release();
    // _Exit ends the child at once, without destructors of static objects or exit handlers, which
    // might need memory that is used up.
    std::_Exit(result == E_OUTOFMEMORY && repeated ? 0 : 1);
}

TEST(XmlReaderDeathTest, RunningOutOfMemoryIsAFailureCode) {
    if (!heapFailsUnderTheCap)
        GTEST_SKIP() << "the window grows on the heap, and AddressSanitizer's heap cannot fail";
    const struct {
        const char* opening;
        char filler;
    } endless[] = {
        {"<a>", 'x'},          // a text node
        {"<a b='", 'x'},       // an attribute value
        {"<a", 'b'},           // an element name
        {"<a><!--", 'x'},      // a comment
        {"<a><![CDATA[", 'x'}, // a CDATA section
    };
    // EXPECT_EXIT runs the call in a child process, so the cap and the spent memory of one case do
    // not reach the next.
    for (const auto& c : endless)
        EXPECT_EXIT(readUntilMemoryRunsOut(c.opening, c.filler), testing::ExitedWithCode(0), "") << c.opening;
}

} // namespace
