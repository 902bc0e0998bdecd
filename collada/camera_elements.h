#pragma once
// Cameras: perspective optics whose values animations can write.

#include "collada/xml_node.h"

namespace nsDedoZudazu::nsColladaParser {

class CPOptics;
class CPOpticNode;
class CPTechniqueCommon;

class CPCamera : public ICPName, public ICPColladaXMLNode {
public:
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;
    int handleAttribute(const wchar_t* name, const wchar_t* value) override;

    CPOptics* optics = nullptr;
};

class CPOptics : public ICPColladaXMLNode {
public:
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;

    CPTechniqueCommon* techniqueCommon = nullptr;
};

// xfov, aspect_ratio, znear and zfar; yfov and orthographic cameras are skipped.
class CPPerspective : public ICPColladaXMLNode, public ICPTechniqueCommonNode {
public:
    CPPerspective() : ICPTechniqueCommonNode(perspective) {}
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;

    std::vector<CPOpticNode*> optics; // in document order
};

class CPOpticNode : public ICPColladaXMLNode, public CPModifiableElement {
public:
    enum Kind : std::int32_t { xfov = 0, aspectRatio = 1, znear = 2, zfar = 3 };
    explicit CPOpticNode(std::int32_t kind) : kind(kind) {}
    int handleAttribute(const wchar_t* name, const wchar_t* value) override;
    int handleText(const wchar_t* text) override;
    // The value becomes values[0]; offset and count are not used.
    void set(const float* values, int offset, int count) override;

    std::int32_t kind;
    std::wstring sid;
    float value = 0.0f; // the element's text as one float
};

class CPXFov : public CPOpticNode {
public:
    CPXFov() : CPOpticNode(xfov) {}
};

class CPAspectRatio : public CPOpticNode {
public:
    CPAspectRatio() : CPOpticNode(aspectRatio) {}
};

class CPZNear : public CPOpticNode {
public:
    CPZNear() : CPOpticNode(znear) {}
};

class CPZFar : public CPOpticNode {
public:
    CPZFar() : CPOpticNode(zfar) {}
};

} // namespace nsDedoZudazu::nsColladaParser
