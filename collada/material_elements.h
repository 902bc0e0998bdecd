#pragma once
// Images, materials with their effect parameters, and effects that import an effect file.

#include "collada/xml_node.h"

#include <d3dx9math.h>

namespace nsDedoZudazu::nsColladaParser {

class CPInitFrom;
class CPInstanceEffect;
class CPSetParam;
class CPExtra;
class CPTechnique;
class CPImport;

class CPImage : public ICPName, public ICPColladaXMLNode {
public:
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;
    int handleAttribute(const wchar_t* name, const wchar_t* value) override;

    CPInitFrom* initFrom = nullptr;
};

class CPInitFrom : public CPParameterNode {
public:
    CPInitFrom() : CPParameterNode(surfaceValue) {}
    int handleText(const wchar_t* text) override;

    std::wstring file; // the first whitespace-delimited word of the text (a name with a space is cut)
};

class CPMaterial : public ICPName, public ICPColladaXMLNode {
public:
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;
    int handleAttribute(const wchar_t* name, const wchar_t* value) override;

    CPInstanceEffect* instanceEffect = nullptr;
};

class CPInstanceEffect : public CPInstanceNode {
public:
    CPInstanceEffect() : CPInstanceNode(effect) {}
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;

    std::vector<CPSetParam*> setParams;
};

class CPSetParam : public ICPColladaXMLNode {
public:
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;
    int handleAttribute(const wchar_t* name, const wchar_t* value) override;

    CPParameterNode* value = nullptr; // the last float, float4 or surface child, or null
    std::wstring ref;
    std::wstring sid;
};

class CPParameterFloat : public CPParameterNode, public CPModifiableElement {
public:
    CPParameterFloat() : CPParameterNode(floatValue) {}
    int handleText(const wchar_t* text) override;
    // The value becomes values[0]; offset and count are not used.
    void set(const float* values, int offset, int count) override;
    void setValue(float newValue) { value = newValue; }

    float value = 0.0f;
};

class CPParameterFloat4 : public CPParameterNode, public CPModifiableElement {
public:
    CPParameterFloat4() : CPParameterNode(float4Value) {}
    int handleText(const wchar_t* text) override;
    // values[0 … count − 1] = the given floats (at most 4); offset is not used.
    void set(const float* given, int offset, int count) override;

    float values[4] = {};
};

// Made by the timeline parts, never by the reader; its text would be ignored.
class CPParameterMatrix : public CPParameterNode, public CPModifiableElement {
public:
    CPParameterMatrix() : CPParameterNode(matrixValue) {}
    // values[0 … count − 1] = the given floats (at most 16); offset is not used.
    void set(const float* given, int offset, int count) override;
    // The matrix's 16 floats in memory order.
    void setMatrix(D3DXMATRIX matrix);

    float values[16] = {};
};

class CPParameterSurface : public CPParameterNode {
public:
    CPParameterSurface() : CPParameterNode(surfaceValue) {}
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;
    int handleAttribute(const wchar_t* name, const wchar_t* value) override;

    std::wstring type;
    CPInitFrom* initFrom = nullptr;
};

// Profiles such as profile_COMMON are skipped: effects are external files imported through extra.
class CPEffect : public ICPName, public ICPColladaXMLNode {
public:
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;
    int handleAttribute(const wchar_t* name, const wchar_t* value) override;

    CPExtra* extra = nullptr;
};

class CPExtra : public ICPColladaXMLNode {
public:
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;

    std::vector<CPTechnique*> techniques;
};

// Its id and name stay empty.
class CPTechnique : public ICPName, public ICPColladaXMLNode {
public:
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;
    int handleAttribute(const wchar_t* name, const wchar_t* value) override;

    CPImport* import = nullptr;
    std::wstring profile;
};

// Its id and name stay empty.
class CPImport : public ICPName, public ICPColladaXMLNode {
public:
    int handleAttribute(const wchar_t* name, const wchar_t* value) override;

    std::wstring profile;
    std::wstring url; // kept whole: the file name of an effect
};

} // namespace nsDedoZudazu::nsColladaParser
