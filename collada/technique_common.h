#pragma once
// technique_common: the accessor of a source, the perspective of a camera's optics, or the
// instance_material elements of a bind_material.

#include "collada/xml_node.h"

namespace nsDedoZudazu::nsColladaParser {

class CPTechniqueCommon : public ICPColladaXMLNode {
public:
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;

    // The last accepted child (its kind field tells which), or null: an orthographic camera has none.
    ICPTechniqueCommonNode* content = nullptr;
};

} // namespace nsDedoZudazu::nsColladaParser
