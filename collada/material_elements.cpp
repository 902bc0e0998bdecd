/*
 * Turns the image, material and effect elements of a document into typed nodes that the scene
 * reads later. A class takes nested elements in createChild, attributes in handleAttribute and
 * element text in handleText. The attribute hooks answer 0 for a name they kept and 1 for one they
 * did not. Parameter nodes with a set method can also be given new floats directly, without any
 * text.
 */
#include "collada/material_elements.h"

#include "collada/number_text.h"

#include <algorithm>
#include <cstring>

namespace nsDedoZudazu::nsColladaParser {

int CPImage::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    return adoptNamed(current, reader, L"init_from", initFrom);
}

int CPImage::handleAttribute(const wchar_t* name, const wchar_t* value) {
    return readIdentity(name, value, true) ? 0 : 1;
}

int CPInitFrom::handleText(const wchar_t* text) {
    file = readWord(text);
    return 0;
}

int CPMaterial::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    return adoptNamed(current, reader, L"instance_effect", instanceEffect);
}

int CPMaterial::handleAttribute(const wchar_t* name, const wchar_t* value) {
    return readIdentity(name, value, true) ? 0 : 1;
}

int CPInstanceEffect::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    return adoptNamed(current, reader, L"setparam", setParams);
}

// Each recognised child replaces value, so after a float and then a surface only the surface is
// left there. Any other name gives 1 and leaves value alone; -1 means no name could be read.
int CPSetParam::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    const wchar_t* name = readLocalName(reader);
    if (name == nullptr)
        return -1;
    if (isNamed(name, L"float"))
        value = adopt<CPParameterFloat>(current);
    else if (isNamed(name, L"float4"))
        value = adopt<CPParameterFloat4>(current);
    else if (isNamed(name, L"surface"))
        value = adopt<CPParameterSurface>(current);
    else
        return 1;
    return 0;
}

int CPSetParam::handleAttribute(const wchar_t* name, const wchar_t* text) {
    if (isNamed(name, L"ref"))
        ref = text;
    else if (isNamed(name, L"sid"))
        sid = text;
    else
        return 1;
    return 0;
}

int CPParameterFloat::handleText(const wchar_t* text) {
    value = readFloat(text);
    return 0;
}

// Reads given[0] whatever the count says, so given must point to at least one float even for a
// count of 0.
void CPParameterFloat::set(const float* given, int, int) {
    value = given[0];
}

// Fewer than four numbers leave the remaining components as they were: "1 0.5" on a new node gives
// 1, 0.5, 0, 0.
int CPParameterFloat4::handleText(const wchar_t* text) {
    readFloatList(text, values, 4, L"CPParameterFloat4::handleText: less received than expected: %d, %d");
    return 0;
}

// The clamp keeps the copy inside values: a count of 16 copies 4 floats, a negative one none, and
// 2 leaves the last two components unchanged.
void CPParameterFloat4::set(const float* given, int, int count) {
    std::copy_n(given, std::clamp(count, 0, 4), values);
}

void CPParameterMatrix::set(const float* given, int, int count) {
    std::copy_n(given, std::clamp(count, 0, 16), values);
}

// Copies 64 bytes without transposing, so the matrix's translation row lands in values[12] to
// values[14].
void CPParameterMatrix::setMatrix(D3DXMATRIX matrix) {
    std::memcpy(values, &matrix, sizeof values);
}

int CPParameterSurface::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    return adoptNamed(current, reader, L"init_from", initFrom);
}

int CPParameterSurface::handleAttribute(const wchar_t* name, const wchar_t* value) {
    if (!isNamed(name, L"type"))
        return 1;
    type = value;
    return 0;
}

int CPEffect::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    return adoptNamed(current, reader, L"extra", extra);
}

int CPEffect::handleAttribute(const wchar_t* name, const wchar_t* value) {
    return readIdentity(name, value, true) ? 0 : 1;
}

int CPExtra::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    return adoptNamed(current, reader, L"technique", techniques);
}

int CPTechnique::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    return adoptNamed(current, reader, L"import", import);
}

int CPTechnique::handleAttribute(const wchar_t* name, const wchar_t* value) {
    if (!isNamed(name, L"profile"))
        return 1;
    profile = value;
    return 0;
}

int CPImport::handleAttribute(const wchar_t* name, const wchar_t* value) {
    if (isNamed(name, L"profile"))
        profile = value;
    else if (isNamed(name, L"url"))
        url = value;
    else
        return 1;
    return 0;
}

} // namespace nsDedoZudazu::nsColladaParser
