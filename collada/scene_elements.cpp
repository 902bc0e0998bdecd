/*
 * Sorts the XML children and attributes of visual scenes, nodes and instances into the typed
 * fields of their elements. Each createChild compares the reader's element name with the children
 * it accepts and attaches a match to its list or pointer; each handleAttribute does the same for
 * attribute values and answers 0 when it took one, 1 when it did not.
 */
#include "collada/scene_elements.h"

#include "collada/technique_common.h"

namespace nsDedoZudazu::nsColladaParser {

int CPVisualScene::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    return adoptNamed(current, reader, L"node", nodes);
}

int CPVisualScene::handleAttribute(const wchar_t* name, const wchar_t* value) {
    return readIdentity(name, value, true) ? 0 : 1;
}

// Returns -1 when the reader gives no name, 1 for a child this element does not take and 0 once
// one is attached. The four transform kinds share one list because their relative order matters: a
// translate before a rotate gives a different matrix from the reverse.
int CPNode::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    const wchar_t* name = readLocalName(reader);
    if (name == nullptr)
        return -1;
    if (isNamed(name, L"node"))
        childNodes.push_back(adopt<CPNode>(current));
    else if (isNamed(name, L"rotate"))
        transforms.push_back(adopt<CPRotateElement>(current));
    else if (isNamed(name, L"translate"))
        transforms.push_back(adopt<CPTranslateElement>(current));
    else if (isNamed(name, L"scale"))
        transforms.push_back(adopt<CPScaleElement>(current));
    else if (isNamed(name, L"matrix"))
        transforms.push_back(adopt<CPMatrixElement>(current));
    else if (isNamed(name, L"instance_geometry"))
        instances.push_back(adopt<CPInstanceGeometry>(current));
    else if (isNamed(name, L"instance_camera"))
        instances.push_back(adopt<CPInstanceCamera>(current));
    else
        return 1;
    return 0;
}

int CPNode::handleAttribute(const wchar_t* name, const wchar_t* value) {
    return readIdentity(name, value, true) ? 0 : 1;
}

int CPInstanceGeometry::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    return adoptNamed(current, reader, L"bind_material", bindMaterial);
}

int CPBindMaterial::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    return adoptNamed(current, reader, L"technique_common", techniqueCommon);
}

int CPInstanceMaterial::handleAttribute(const wchar_t* name, const wchar_t* value) {
    if (isNamed(name, L"symbol"))
        symbol = value;
    else if (isNamed(name, L"target"))
        target = stripReference(value);
    else
        return 1;
    return 0;
}

} // namespace nsDedoZudazu::nsColladaParser
