#pragma once
// Reads one COLLADA document with the XmlLite pull reader into a tree of element objects.

#include "collada/collada_root.h"

#include <objidl.h>
#include <xmllite.h>

#include <string>

namespace nsDedoZudazu::nsColladaParser {

class ColladaParser {
public:
    ColladaParser() = default;
    ColladaParser(const ColladaParser&) = delete;
    ColladaParser& operator=(const ColladaParser&) = delete;
    // Frees neither the tree nor the reader: the runtime scene keeps pointers into the tree.
    virtual ~ColladaParser() = default;

    // Reads the document in stream (from its current position; the reader takes its own reference)
    // and builds the tree under root. 0 once the document has been read, also when the XML was
    // malformed (the tree then holds what came before the fault); the reader's code when it could not
    // be created, configured or given the input; -1 when a name or value could not be read. A null
    // stream builds no tree.
    int parse(IStream* stream);
    // The same for the archive member of that name; a missing member builds no tree.
    int parse(const std::wstring& fileName);

    // 1: skip the element the reader stands on.
    virtual int onElementStart(ICPColladaXMLNode*& current, IXmlReader* reader);
    // Always 0.
    virtual int onText(ICPColladaXMLNode*& current, IXmlReader* reader);

    // Frees the tree and the reader, for owners done with the document (tools, tests).
    void release();

    IXmlReader* reader = nullptr;  // created by parse
    CPColladaRoot* root = nullptr; // the document's tree, null until its COLLADA element was read

private:
    int readDocument();
    void readAttributes(ICPColladaXMLNode* element, IXmlReader* reader);

    std::int32_t itemLimit_ = CPColladaRoot::unboundedItemLimit; // for the root of the document read
};

} // namespace nsDedoZudazu::nsColladaParser
