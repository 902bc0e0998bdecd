#pragma once
// The document element and the library elements under it.

#include "collada/xml_node.h"

namespace nsDedoZudazu::nsColladaParser {

class CPColladaRoot : public ICPColladaXMLNode {
public:
    // Items an array may declare when no document size bounds it (an element made outside a document).
    static constexpr std::int32_t unboundedItemLimit = 1 << 24;

    explicit CPColladaRoot(std::int32_t itemLimit = unboundedItemLimit) : itemLimit(itemLimit) {}
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;

    std::vector<CPLibraryElement*> libraries; // every library element, in document order
    // The most items (numbers, indices, names) one array of this document can hold: no document can
    // write more than one per two bytes, so a larger declared count is a lie and is cut to this.
    std::int32_t itemLimit;
};

// A declared item count as storage may be allocated for: negative counts are 0, counts beyond what the
// node's document can hold are cut to that.
std::int32_t boundedItemCount(const ICPColladaXMLNode* node, std::int64_t declared);

class CPLibraryGeometries : public ICPName, public CPLibraryElement {
public:
    CPLibraryGeometries() : CPLibraryElement(geometries) {}
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;
};

class CPLibraryVisualScenes : public ICPName, public CPLibraryElement {
public:
    CPLibraryVisualScenes() : CPLibraryElement(visualScenes) {}
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;
};

class CPLibraryAnimations : public CPLibraryElement {
public:
    CPLibraryAnimations() : CPLibraryElement(animations) {}
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;
};

class CPLibraryCameras : public ICPName, public CPLibraryElement {
public:
    CPLibraryCameras() : CPLibraryElement(cameras) {}
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;
};

class CPLibraryMaterials : public ICPName, public CPLibraryElement {
public:
    CPLibraryMaterials() : CPLibraryElement(materials) {}
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;
};

class CPLibraryEffects : public ICPName, public CPLibraryElement {
public:
    CPLibraryEffects() : CPLibraryElement(effects) {}
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;
};

class CPLibraryImages : public ICPName, public CPLibraryElement {
public:
    CPLibraryImages() : CPLibraryElement(images) {}
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;
};

} // namespace nsDedoZudazu::nsColladaParser
