/*
 * Builds the camera branch of the tree: a camera adopts its optics, the optics adopt a
 * technique_common, and a perspective gathers its value elements in document order. Each value
 * element parses its text into one float, and set later overwrites that same float, so readers of
 * the value see whichever write came last.
 */
#include "collada/camera_elements.h"

#include "collada/number_text.h"
#include "collada/technique_common.h"

namespace nsDedoZudazu::nsColladaParser {

int CPCamera::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    return adoptNamed(current, reader, L"optics", optics);
}

int CPCamera::handleAttribute(const wchar_t* name, const wchar_t* value) {
    return readIdentity(name, value, true) ? 0 : 1;
}

int CPOptics::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    return adoptNamed(current, reader, L"technique_common", techniqueCommon);
}

int CPPerspective::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    const wchar_t* name = readLocalName(reader);
    if (name == nullptr)
        return -1;
    if (isNamed(name, L"xfov"))
        optics.push_back(adopt<CPXFov>(current));
    else if (isNamed(name, L"aspect_ratio"))
        optics.push_back(adopt<CPAspectRatio>(current));
    else if (isNamed(name, L"znear"))
        optics.push_back(adopt<CPZNear>(current));
    else if (isNamed(name, L"zfar"))
        optics.push_back(adopt<CPZFar>(current));
    else
        return 1;
    return 0;
}

int CPOpticNode::handleAttribute(const wchar_t* name, const wchar_t* text) {
    if (!isNamed(name, L"sid"))
        return 1;
    sid = text;
    return 0;
}

int CPOpticNode::handleText(const wchar_t* text) {
    value = readFloat(text);
    return 0;
}

// Reads values[0] without looking at the count, so the caller must pass at least one float.
void CPOpticNode::set(const float* values, int, int) {
    value = values[0];
}

} // namespace nsDedoZudazu::nsColladaParser
