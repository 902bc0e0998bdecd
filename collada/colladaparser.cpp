/*
 * Drives the pull reader over one document and turns its events into calls on the element objects.
 * The variable current is the innermost open element: a start tag lets it create a child, which
 * then becomes current and gets its attributes, text and CDATA go to it, and an end tag moves back
 * to its parent. Elements that nobody accepts are passed over by counting their depth. The item
 * limit is taken from the stream size before reading starts, because the root receives it on
 * creation.
 */
#include "collada/colladaparser.h"

#include "collada/diagnostics.h"

#include "assets/resource_manager.h"

#include <port_com.h>

#include <algorithm>
#include <limits>

namespace nsDedoZudazu::nsColladaParser {

namespace {

// No document can write more than one array item per two bytes ("1 2 3").
std::int32_t itemLimitOf(IStream* stream) {
    // The + 1 covers the last item, which needs no separator: the 5 bytes of "1 2 3" give 5 / 2 +
    // 1 = 3. Without a stream or its size the fixed limit is used, and huge streams are capped at
    // the largest 32-bit value.
    STATSTG stat{};
    if (stream == nullptr || FAILED(stream->Stat(&stat, STATFLAG_NONAME)))
        return CPColladaRoot::unboundedItemLimit;
    const ULONGLONG limit = stat.cbSize.QuadPart / 2 + 1;
    return static_cast<std::int32_t>(std::min<ULONGLONG>(limit, std::numeric_limits<std::int32_t>::max()));
}

// Moves to the parent; an element without one (the document level) stays where it is.
void closeElement(ICPColladaXMLNode*& current) {
    if (current != nullptr)
        current = current->parent;
}

} // namespace

int ColladaParser::parse(IStream* stream) {
    // Drops the reader of an earlier parse before its pointer is overwritten.
    portRelease(reader);
    HRESULT result = CreateXmlReader(IID_IXmlReader, reinterpret_cast<void**>(&reader), nullptr);
    if (FAILED(result)) {
        printResult(L"Error creating xml reader, error is %08.8lx", result);
        return result;
    }
    // With DTDs prohibited, Read fails on a DOCTYPE, which ends the loop in readDocument at that
    // point.
    result = reader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit);
    if (FAILED(result)) {
        printResult(L"Error setting XmlReaderProperty_DtdProcessing, error is %08.8lx", result);
        return result;
    }
    result = reader->SetInput(stream);
    if (FAILED(result)) {
        printResult(L"Error setting input for reader, error is %08.8lx", result);
        return result;
    }
    itemLimit_ = itemLimitOf(stream);
    return readDocument();
}

int ColladaParser::parse(const std::wstring& fileName) {
    IStream* stream = ResourceManager::instance()->openStream(fileName);
    const int result = parse(stream);
    portRelease(stream);
    return result;
}

int ColladaParser::readDocument() {
    root = nullptr;
    ICPColladaXMLNode* current = nullptr;
    int skipDepth = 0; // open elements inside (and including) the one being skipped
    XmlNodeType type = XmlNodeType_None;
    // Read gives S_FALSE at the end of the input and an error code on malformed XML; both end the
    // loop.
    while (reader->Read(&type) == S_OK) {
        switch (type) {
        case XmlNodeType_Element: {
            // Asked before onElementStart, because reading the attributes moves the reader off the
            // element and the answer would no longer describe it.
            const bool empty = reader->IsEmptyElement();
            if (skipDepth == 0) {
                if (onElementStart(current, reader) == 1)
                    skipDepth = 1;
                // An empty element gets no end event. A skipped empty one leaves the skip open until
                // its parent's end tag, which then closes the parent.
                if (empty)
                    closeElement(current);
            } else if (!empty) {
                // Only elements that will get an end event are counted. For a skipped
                // <extra><a><b/></a></extra> the depth goes 1, 2, stays 2 at b, then falls to 1
                // and 0 at the two end tags.
                ++skipDepth;
            }
            break;
        }
        case XmlNodeType_Text:
            if (skipDepth == 0)
                onText(current, reader);
            break;
        case XmlNodeType_CDATA:
            if (current != nullptr) {
                const wchar_t* value = nullptr;
                const HRESULT result = reader->GetValue(&value, nullptr);
                if (FAILED(result)) {
                    printResult(L"Error getting value, error is %08.8lx", result);
                    return -1;
                }
                current->handleCData(value);
            }
            break;
        case XmlNodeType_EndElement:
            if (skipDepth > 0) {
                --skipDepth;
            } else {
                if (readLocalName(reader) == nullptr)
                    return -1;
                closeElement(current);
            }
            break;
        default:
            break;
        }
    }
    return 0;
}

int ColladaParser::onElementStart(ICPColladaXMLNode*& current, IXmlReader* reader) {
    if (current == nullptr) {
        const wchar_t* name = readLocalName(reader);
        if (name == nullptr)
            return -1;
        if (!isNamed(name, L"COLLADA"))
            return 1;
        if (root == nullptr) {
            root = new CPColladaRoot(itemLimit_);
            current = root;
        }
        return 0;
    }
    // On success createChild has moved current to the new element, so the attributes go to the
    // child and not to its parent. They must be handled before any content, since arrays take
    // their size from "count". A -1 from createChild also ends up as a skip.
    if (current->createChild(current, reader) != 0)
        return 1;
    readAttributes(current, reader);
    return 0;
}

void ColladaParser::readAttributes(ICPColladaXMLNode* element, IXmlReader* reader) {
    for (HRESULT more = reader->MoveToFirstAttribute(); more == S_OK; more = reader->MoveToNextAttribute()) {
        if (reader->IsDefault())
            continue;
        const wchar_t* name = readLocalName(reader);
        if (name == nullptr)
            return;
        // Both strings belong to the reader and last only until it moves on, so handleAttribute
        // has to copy what it keeps.
        const wchar_t* value = nullptr;
        const HRESULT result = reader->GetValue(&value, nullptr);
        if (FAILED(result)) {
            printResult(L"Error getting value, error is %08.8lx", result);
            return;
        }
        element->handleAttribute(name, value);
    }
}

int ColladaParser::onText(ICPColladaXMLNode*& current, IXmlReader* reader) {
    const wchar_t* value = nullptr;
    if (current != nullptr && SUCCEEDED(reader->GetValue(&value, nullptr)))
        current->handleText(value);
    return 0;
}

// Pointers into the tree held elsewhere dangle after this call; root is cleared so that the parser
// keeps none itself.
void ColladaParser::release() {
    destroyTree(root);
    root = nullptr;
    portRelease(reader);
}

} // namespace nsDedoZudazu::nsColladaParser
