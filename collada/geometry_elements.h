#pragma once
// Geometry: meshes with their sources, arrays, accessors, vertices and triangle lists; splines.

#include "collada/xml_node.h"

namespace nsDedoZudazu::nsColladaParser {

class CPMesh;
class CPSpline;
class CPSource;
class CPTechniqueCommon;
class CPVertices;
class CPTriangles;
class CPPrimitive;
class CPInput;

class CPGeometry : public ICPName, public ICPColladaXMLNode {
public:
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;
    int handleAttribute(const wchar_t* name, const wchar_t* value) override;

    CPMesh* mesh = nullptr;     // the last "mesh", or null
    CPSpline* spline = nullptr; // the last "spline", or null
};

class CPMesh : public ICPColladaXMLNode {
public:
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;
    CPSource* findSource(const std::wstring& id) const;
    CPVertices* getVertices() const { return vertices; }

    std::vector<CPSource*> sources;
    CPVertices* vertices = nullptr;
    std::vector<CPTriangles*> triangles; // polylist, polygons and the other primitives are skipped
};

class CPSpline : public ICPColladaXMLNode {
public:
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;

    std::vector<CPSource*> sources;
};

class CPSource : public ICPName, public ICPColladaXMLNode {
public:
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;
    int handleAttribute(const wchar_t* name, const wchar_t* value) override;

    CPArrayElement* array = nullptr;              // a CPFloatArray or a CPNameArray, or null
    CPTechniqueCommon* techniqueCommon = nullptr; // its content is the accessor
};

class CPFloatArray : public CPArrayElement, public ICPName {
public:
    CPFloatArray() : CPArrayElement(floatArray) {}
    int handleAttribute(const wchar_t* name, const wchar_t* value) override;
    int handleText(const wchar_t* text) override;
    int handleCData(const wchar_t* content) override;

    std::int32_t count = 0;  // items declared (cut to what the document can hold); data holds as many
    std::vector<float> data; // empty until a nonzero "count" is read; zero where nothing was read
};

class CPNameArray : public CPArrayElement, public ICPName {
public:
    CPNameArray() : CPArrayElement(nameArray) {}
    int handleAttribute(const wchar_t* name, const wchar_t* value) override;
    int handleText(const wchar_t* text) override;

    std::int32_t count = 0;          // names declared (cut as for float arrays); names holds as many
    std::vector<std::wstring> names; // count empty names once "count" is read
};

class CPParam : public ICPColladaXMLNode {
public:
    enum Type : std::int32_t { unknownType = -1, floatType = 0, nameType = 1 };
    int handleAttribute(const wchar_t* name, const wchar_t* value) override;

    std::wstring name;
    std::int32_t type = unknownType; // a "type" other than "float" and "Name" leaves it unchanged
};

class CPAccessor : public ICPColladaXMLNode, public ICPTechniqueCommonNode {
public:
    CPAccessor() : ICPTechniqueCommonNode(accessor) {}
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;
    int handleAttribute(const wchar_t* name, const wchar_t* value) override;

    std::vector<CPParam*> params;
    std::wstring source;     // stripped: the id of the array
    std::int32_t count = 0;  // as written, unchecked
    std::int32_t offset = 0; // as written, unchecked
    std::int32_t stride = 0; // as written, unchecked
};

class CPInput : public ICPColladaXMLNode {
public:
    enum Semantic : std::int32_t {
        unknownSemantic = -1,
        position = 0,
        vertex = 1,
        normal = 2,
        texcoord = 3,
        textangent = 4,
        texbinormal = 5,
        input = 6,
        output = 7,
        interpolation = 8,
        inTangent = 9,
        outTangent = 10,
    };
    int handleAttribute(const wchar_t* name, const wchar_t* value) override;
    const std::wstring& getSource() const { return source; }

    std::int32_t semantic = unknownSemantic; // a value not in the table leaves it unchanged
    std::wstring source;                     // stripped: the id of a source or of the vertices
    std::int32_t set = 0;
    std::int32_t offset = 0; // as written, unchecked (may be negative or huge)
};

class CPVertices : public ICPName, public ICPColladaXMLNode {
public:
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;
    int handleAttribute(const wchar_t* name, const wchar_t* value) override;
    CPInput* findInput(std::int32_t semantic) const;

    std::vector<CPInput*> inputs;
};

class CPTriangles : public CPPrimitiveSet {
public:
    CPTriangles() : CPPrimitiveSet(triangles) {}
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;
    int handleAttribute(const wchar_t* name, const wchar_t* value) override;

    std::vector<CPInput*> inputs;
    std::int32_t count = 0;           // triangles, as written
    CPPrimitive* primitive = nullptr; // the last "p", or null
};

class CPPrimitive : public ICPColladaXMLNode {
public:
    // capacity: the number of indices to hold, already bounded by the document.
    explicit CPPrimitive(std::int32_t capacity);
    int handleText(const wchar_t* text) override;
    int handleCData(const wchar_t* content) override;

    std::int32_t capacity;             // indices the element holds: (largest offset + 1) × count × 3
    std::vector<std::int32_t> indices; // capacity indices, zero where nothing was read
};

} // namespace nsDedoZudazu::nsColladaParser
