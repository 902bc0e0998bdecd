#include <shlwapi.h>
#include <xmllite.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

constexpr IID IID_IUnknownButNotReader = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};

struct ReadOutcome {
    std::wstring events; // one line per node the reader delivered
    HRESULT result;      // what the last Read returned (S_FALSE at a clean end)
};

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
    default:
        return L"other";
    }
}

// ASCII text as UTF-16 little-endian with its byte-order mark.
std::string utf16le(const std::string& ascii) {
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
    EXPECT_EQ(outcome.events, L"<COLLADA version=1.4.1>\nwhitespace\ncomment  note \npi tool\nwhitespace\n"
                              L"<input semantic=POSITION source=#p/>\nwhitespace\n<float_array count=2>\n"
                              L"text 1 2\n</float_array>\nwhitespace\n<p>\ncdata AAAA\n</p>\nwhitespace\n"
                              L"</COLLADA>\n");
}

TEST(XmlReader, ReadsUtf16Documents) {
    const ReadOutcome outcome =
        readAll(utf16le("<?xml version=\"1.0\" encoding=\"UTF-16\"?><a b=\"c\">d</a>"));
    EXPECT_EQ(outcome.result, S_FALSE);
    EXPECT_EQ(outcome.events, L"<a b=c>\ntext d\n</a>\n");
}

TEST(XmlReader, TextIsWideAndCharacterReferencesAreResolved) {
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
    ASSERT_EQ(reader->Read(&type), S_OK);
    EXPECT_EQ(type, XmlNodeType_EndElement);
    reader->Release();
}

// One malformed document per line: the reading fails, and keeps failing with the same code.
TEST(XmlReader, MalformedDocumentsStopWithAFailure) {
    struct Case {
        const char* document;
        HRESULT result;
    };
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

// libxml2 parses a block ahead of the node it delivers, so the nodes of the last block before a fault
// are not delivered; everything before that is.
TEST(XmlReader, NodesWellBeforeAFaultAreDelivered) {
    std::string document = "<a>";
    for (int i = 0; i < 2000; ++i)
        document += "<k/>";
    const ReadOutcome outcome = readAll(document + "</b>");
    EXPECT_EQ(outcome.result, WC_E_SYNTAX);
    EXPECT_EQ(outcome.events.rfind(L"<a>\n<k/>\n<k/>\n", 0), 0u);
    const std::size_t delivered = (outcome.events.size() - 4) / 5;
    EXPECT_GT(delivered, 1000u);
    EXPECT_LT(delivered, 2000u);
}

TEST(XmlReader, ReportsTheLineOfTheFault) {
    IXmlReader* reader = readerOver("<a>\n<b>\n</c>\n</a>");
    XmlNodeType type = XmlNodeType_None;
    while (reader->Read(&type) == S_OK) {
    }
    UINT line = 0;
    EXPECT_EQ(reader->GetLineNumber(&line), S_OK);
    EXPECT_EQ(line, 3u);
    reader->Release();
}

// A document type definition ends the reading before anything of the document is delivered, and no
// entity it declares is ever expanded or fetched, internal or external.
TEST(XmlReader, DocumentTypeDefinitionsAreRefused) {
    const std::string secretPath = ::testing::TempDir() + "xmllite_secret.txt";
    std::FILE* secret = std::fopen(secretPath.c_str(), "w");
    ASSERT_NE(secret, nullptr);
    std::fputs("SECRET", secret);
    std::fclose(secret);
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
        EXPECT_EQ(outcome.events, L"");
    }
    std::remove(secretPath.c_str());
}

TEST(XmlReader, XIncludeIsNotProcessed) {
    const ReadOutcome outcome = readAll("<a xmlns:xi=\"http://www.w3.org/2001/XInclude\">"
                                        "<xi:include href=\"/etc/hostname\" parse=\"text\"/></a>");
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
    EXPECT_EQ(reader->SetInput(nullptr), S_OK);
    EXPECT_TRUE(FAILED(reader->Read(&type)));
    EXPECT_EQ(reader->Release(), 0u);
}
