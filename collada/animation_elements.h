#pragma once
// Animations: key sources, samplers and the channels that name their targets.

#include "collada/xml_node.h"

namespace nsDedoZudazu::nsColladaParser {

class CPSource;
class CPSampler;
class CPChannel;
class CPInput;

class CPAnimation : public ICPName, public ICPColladaXMLNode {
public:
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;
    int handleAttribute(const wchar_t* name, const wchar_t* value) override;
    CPSource* findSource(const std::wstring& id) const;
    CPSampler* findSampler(const std::wstring& id) const;

    std::vector<CPAnimation*> animations; // nested animations
    std::vector<CPSource*> sources;
    std::vector<CPSampler*> samplers;
    std::vector<CPChannel*> channels;
};

class CPSampler : public ICPName, public ICPColladaXMLNode {
public:
    int createChild(ICPColladaXMLNode*& current, IXmlReader* reader) override;
    int handleAttribute(const wchar_t* name, const wchar_t* value) override;

    std::vector<CPInput*> inputs; // INPUT, OUTPUT, INTERPOLATION, IN_TANGENT, OUT_TANGENT
};

class CPChannel : public ICPColladaXMLNode {
public:
    int handleAttribute(const wchar_t* name, const wchar_t* value) override;

    std::wstring source; // stripped: a sampler id
    std::wstring target; // as written: entry id, "/", sid, optionally "." and a member
};

} // namespace nsDedoZudazu::nsColladaParser
