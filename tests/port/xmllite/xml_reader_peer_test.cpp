// Our reader against libxml2's xmlTextReader on the same documents: the same nodes, names, values,
// attributes and empty-element flags, in the same order. libxml2 does not report the XML declaration
// or whitespace outside the document element, which XmlLite does; those are left out of our side.

#include <shlwapi.h>
#include <xmllite.h>

#include <libxml/xmlreader.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Turns libxml2's UTF-8 into wide text, so both sides can be compared as std::wstring. A null
// pointer, which libxml2 gives for a node without a value, becomes an empty string. The input must
// be well-formed, since the lead byte alone decides how many bytes are taken.
std::wstring widened(const xmlChar* utf8) {
    std::wstring out;
    if (utf8 == nullptr)
        return out;
    for (const unsigned char* p = utf8; *p != 0;) {
        const int length = *p < 0x80 ? 1 : *p < 0xE0 ? 2 : *p < 0xF0 ? 3 : 4;
        // The shift leaves just the payload bits of the lead byte. For E2 82 AC the length is 3
        // and the mask 0x0F, giving 2; adding six bits from each following byte gives 0x82 and
        // then 0x20AC.
        char32_t c = length == 1 ? *p : *p & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            c = c << 6 | (p[k] & 0x3F);
        // One wchar_t takes the whole code point, so characters above 0xFFFF need a wchar_t of 32
        // bits.
        out += static_cast<wchar_t>(c);
        p += length;
    }
    return out;
}

// Both readers go through this one function, so a difference in the text comes from the readers
// and not from the formatting. It takes libxml2's type number directly, which works because the
// two libraries number these node types alike. Text, CDATA, comments and whitespace fall to the
// default branch, where text "x" becomes "3:x".
std::wstring describeNode(int type, const std::wstring& name, const std::wstring& value, bool empty,
                          const std::wstring& attributes) {
    switch (type) {
    case XmlNodeType_Element:
        return L"<" + name + attributes + (empty ? L"/>" : L">");
    case XmlNodeType_EndElement:
        return L"</" + name + L">";
    case XmlNodeType_ProcessingInstruction:
        return L"<?" + name + L" " + value + L"?>";
    default:
        return std::to_wstring(type) + L":" + value;
    }
}

std::vector<std::wstring> eventsOfLibxml2(const std::string& document) {
    std::vector<std::wstring> events;
    xmlTextReaderPtr reader = xmlReaderForMemory(document.data(), static_cast<int>(document.size()), nullptr,
                                                 nullptr, XML_PARSE_NONET);
    // The call gives 1 for a node, 0 at the end and -1 on an error, so a fault ends the loop with
    // the events gathered so far.
    while (xmlTextReaderRead(reader) == 1) {
        int type = xmlTextReaderNodeType(reader);
        // Whitespace inside elements has its own number in libxml2. Without this mapping the
        // default branch would print a different number for each side.
        if (type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE)
            type = XmlNodeType_Whitespace;
        const std::wstring name = widened(xmlTextReaderConstLocalName(reader));
        const std::wstring value = widened(xmlTextReaderConstValue(reader));
        // Asked before the attribute loop, because libxml2 answers 0 while the reader stands on an
        // attribute.
        const bool empty = xmlTextReaderIsEmptyElement(reader) == 1;
        std::wstring attributes;
        if (type == XmlNodeType_Element) {
            for (int more = xmlTextReaderMoveToFirstAttribute(reader); more == 1;
                 more = xmlTextReaderMoveToNextAttribute(reader))
                attributes += L" " + widened(xmlTextReaderConstLocalName(reader)) + L"=" +
                              widened(xmlTextReaderConstValue(reader));
            xmlTextReaderMoveToElement(reader);
        }
        events.push_back(
            describeNode(type, name, type == XmlNodeType_Element ? L"" : value, empty, attributes));
    }
    xmlFreeTextReader(reader);
    return events;
}

std::vector<std::wstring> eventsOfOurReader(const std::string& document) {
    std::vector<std::wstring> events;
    IXmlReader* reader = nullptr;
    EXPECT_EQ(CreateXmlReader(IID_IXmlReader, reinterpret_cast<void**>(&reader), nullptr), S_OK);
    IStream* stream =
        SHCreateMemStream(reinterpret_cast<const BYTE*>(document.data()), static_cast<UINT>(document.size()));
    reader->SetInput(stream);
    // From here the reader's own reference keeps the stream alive.
    stream->Release();
    XmlNodeType type = XmlNodeType_None;
    while (reader->Read(&type) == S_OK) {
        UINT depth = 0;
        reader->GetDepth(&depth);
        // Depth 0 is outside the document element: the line feed after a closing root tag is
        // dropped, while whitespace between child elements stays.
        if (type == XmlNodeType_XmlDeclaration || (type == XmlNodeType_Whitespace && depth == 0))
            continue;
        LPCWSTR name = nullptr;
        LPCWSTR value = nullptr;
        reader->GetLocalName(&name, nullptr);
        reader->GetValue(&value, nullptr);
        // Copied now, because the pointers last only until the reader moves and the attribute loop
        // below moves it.
        const std::wstring nodeName = name;
        const std::wstring nodeValue = value;
        const bool empty = reader->IsEmptyElement();
        std::wstring attributes;
        for (HRESULT hr = reader->MoveToFirstAttribute(); hr == S_OK; hr = reader->MoveToNextAttribute()) {
            reader->GetLocalName(&name, nullptr);
            reader->GetValue(&value, nullptr);
            attributes += L" " + std::wstring(name) + L"=" + value;
        }
        events.push_back(describeNode(type, nodeName, nodeValue, empty, attributes));
    }
    reader->Release();
    return events;
}

std::wstring joined(const std::vector<std::wstring>& events) {
    std::wstring out;
    for (const std::wstring& event : events)
        out += event + L"\n";
    return out;
}

void expectSameEvents(const std::string& document) {
    // Only events are compared. The code that ended our reading is not kept, so a reader that
    // stops early shows up as missing lines at the end.
    EXPECT_EQ(joined(eventsOfOurReader(document)), joined(eventsOfLibxml2(document)));
}

} // namespace

TEST(XmlReaderAgainstLibxml2, SmallDocumentsGiveTheSameNodes) {
    const char* documents[] = {
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<a x='1' y=\"two words\">text</a>\n",
        "<a>\r\n line\r one\n</a>",                                           // line ends normalised
        "<a v=\"tab\there\r\nand&#10;ref\"/>",                                // attribute normalisation
        "<a>&lt;&gt;&amp;&quot;&apos;&#65;&#x42;&#x20AC;&#128512;</a>",       // references
        "<a><![CDATA[<not markup> & ]] ]]]]></a>",                            // CDATA
        "<a><!-- c - d --><?pi  data ?><?empty?></a>",                        // comments and instructions
        "<ns:a xmlns:ns=\"urn:x\" xmlns=\"urn:y\"><ns:b ns:c=\"d\"/></ns:a>", // prefixes
        "<a>\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80 <b \xC3\xA4=\"\xE2\x82\xAC\"/></a>", // UTF-8
        "<a>  <b/>\n\t<c> </c>mixed <d/> </a>",                                       // whitespace and text
        "<a\n  x = \"1\"\n  y\t=\t'2' ></a >",                                        // spacing inside tags
    };
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        expectSameEvents(document);
    }
}

TEST(XmlReaderAgainstLibxml2, RealExportsGiveTheSameNodes) {
    const std::filesystem::path samples = VOSTRA_COLLADA_SAMPLES;
    // An empty path or a missing directory skips the test instead of failing it, so it can run
    // where the samples are not present.
    if (samples.empty() || !std::filesystem::is_directory(samples))
        GTEST_SKIP() << "no shared COLLADA samples beside the repository";
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(samples)) {
        SCOPED_TRACE(entry.path().string());
        // Binary mode leaves carriage returns in place, so that both readers do the line-end
        // normalisation themselves.
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string document((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        expectSameEvents(document);
        ++read;
    }
    // A directory without entries would otherwise pass with nothing compared.
    EXPECT_GT(read, 0);
}

// Larger than the reader's blocks, so nodes and references straddle block ends.
TEST(XmlReaderAgainstLibxml2, NodesAcrossBlockEndsGiveTheSameNodes) {
    // Each line takes at least 25 bytes, so 40000 of them exceed a million. The numbers grow in
    // width, which shifts where the references, two-byte characters and line-end pairs fall
    // against a block.
    std::string document = "<a>";
    for (int i = 0; i < 40000; ++i)
        document += "<v i=\"" + std::to_string(i) + "\">" + std::to_string(i * 7) + " &amp; \xC3\xA4</v>\r\n";
    // The section holds 200000 brackets directly before its "]]>", so the search for the end must
    // keep all but the last two as content, also where a block ends among them.
    document += "<big>" + std::string(300000, 'x') + "</big><![CDATA[" + std::string(200000, ']') + "]]></a>";
    expectSameEvents(document);
}
