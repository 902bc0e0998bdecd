/*
 * Builds the animation nodes of the document tree from XML elements and attributes. Child elements
 * are sorted by name into typed lists, and attributes supply the ids and references that later
 * link a channel to its sampler and a sampler to its sources. In CPAnimation::createChild, 0 means
 * the element was taken, 1 that its name is not handled, and -1 that no name could be read.
 */
#include "collada/animation_elements.h"

#include "collada/geometry_elements.h"

namespace nsDedoZudazu::nsColladaParser {

int CPAnimation::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    const wchar_t* name = readLocalName(reader);
    if (name == nullptr)
        return -1;
    if (isNamed(name, L"animation"))
        animations.push_back(adopt<CPAnimation>(current));
    else if (isNamed(name, L"source"))
        sources.push_back(adopt<CPSource>(current));
    else if (isNamed(name, L"sampler"))
        samplers.push_back(adopt<CPSampler>(current));
    else if (isNamed(name, L"channel"))
        channels.push_back(adopt<CPChannel>(current));
    else
        return 1;
    return 0;
}

int CPAnimation::handleAttribute(const wchar_t* name, const wchar_t* value) {
    return readIdentity(name, value, true) ? 0 : 1;
}

// Searches this animation's own sources, not those of nested animations.
CPSource* CPAnimation::findSource(const std::wstring& id) const {
    return findById(sources, id);
}
CPSampler* CPAnimation::findSampler(const std::wstring& id) const {
    return findById(samplers, id);
}

int CPSampler::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    return adoptNamed(current, reader, L"input", inputs);
}

int CPSampler::handleAttribute(const wchar_t* name, const wchar_t* value) {
    return readIdentity(name, value, false) ? 0 : 1;
}

int CPChannel::handleAttribute(const wchar_t* name, const wchar_t* value) {
    // The reference is stripped so that it can be compared with sampler ids in findSampler.
    if (isNamed(name, L"source"))
        source = stripReference(value);
    else if (isNamed(name, L"target"))
        target = value;
    else
        return 1;
    return 0;
}

} // namespace nsDedoZudazu::nsColladaParser
