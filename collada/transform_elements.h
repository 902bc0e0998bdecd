#pragma once
// A node's transformation elements: the storage that node animations write and drawing reads.

#include "collada/xml_node.h"

namespace nsDedoZudazu::nsColladaParser {

class CPTransformationElement : public ICPColladaXMLNode, public CPModifiableElement {
public:
    enum Kind : std::int32_t { matrix = 1, rotate = 2, scale = 3, translate = 5, forcedMatrix = 6 };
    CPTransformationElement(std::int32_t kind, std::int32_t count, const wchar_t* diagnostic);
    int handleAttribute(const wchar_t* name, const wchar_t* value) override;
    // Up to count floats in document order (rotate: axis x, y, z, angle in degrees; matrix: row by row).
    int handleText(const wchar_t* text) override;
    // values[offset … offset + count − 1] = the given floats, within the element's values.
    void set(const float* given, int offset, int count) override;
    const float* getValues() const { return values.data(); }
    std::int32_t getCount() const { return count; }

    std::vector<float> values; // count floats, zero until the text sets them
    std::int32_t count;        // 4 rotate, 3 translate and scale, 16 matrices
    std::wstring sid;
    std::int32_t kind;

private:
    const wchar_t* diagnostic_; // printed when the text holds more than count numbers
};

class CPRotateElement : public CPTransformationElement {
public:
    CPRotateElement();
};

class CPTranslateElement : public CPTransformationElement {
public:
    CPTranslateElement();
};

class CPScaleElement : public CPTransformationElement {
public:
    CPScaleElement();
};

class CPMatrixElement : public CPTransformationElement {
public:
    CPMatrixElement();
};

// Made by the runtime scene for a node whose matrix a part sets directly: starts as the identity and
// ignores text.
class CPForceMatrixElement : public CPTransformationElement {
public:
    CPForceMatrixElement();
    int handleText(const wchar_t*) override { return 1; }
};

} // namespace nsDedoZudazu::nsColladaParser
