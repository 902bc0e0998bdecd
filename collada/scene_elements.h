#pragma once
// Visual scenes: the node hierarchy with transforms and geometry and camera instances.

#include "collada/transform_elements.h"
#include "collada/xml_node.h"

namespace nsDedoZudazu::nsColladaParser {

class CPNode;
class CPBindMaterial;
class CPTechniqueCommon;

class CPVisualScene : public ICPName, public ICPColladaXMLNode {
public:
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;
    int handleAttribute(const wchar_t* name, const wchar_t* value) override;

    std::vector<CPNode*> nodes; // the top-level nodes
};

// Lights, controllers and node instances are skipped.
class CPNode : public ICPName, public ICPColladaXMLNode {
public:
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;
    int handleAttribute(const wchar_t* name, const wchar_t* value) override;

    std::vector<CPNode*> childNodes;
    std::vector<CPTransformationElement*> transforms; // document order, the order they compose in
    std::vector<CPInstanceNode*> instances;           // geometry and camera instances, document order
};

class CPInstanceGeometry : public CPInstanceNode {
public:
    CPInstanceGeometry() : CPInstanceNode(geometry) {}
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;

    CPBindMaterial* bindMaterial = nullptr;
};

class CPInstanceCamera : public CPInstanceNode {
public:
    CPInstanceCamera() : CPInstanceNode(camera) {}
};

class CPBindMaterial : public ICPColladaXMLNode {
public:
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;

    // Its children are the instance_material elements, its content the last of them.
    CPTechniqueCommon* techniqueCommon = nullptr;
};

// bind_vertex_input and the other children are skipped.
class CPInstanceMaterial : public ICPColladaXMLNode, public ICPTechniqueCommonNode {
public:
    CPInstanceMaterial() : ICPTechniqueCommonNode(instanceMaterial) {}
    int handleAttribute(const wchar_t* name, const wchar_t* value) override;

    std::wstring symbol; // kept whole
    std::wstring target; // stripped: a material id
};

} // namespace nsDedoZudazu::nsColladaParser
