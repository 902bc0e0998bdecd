/*
 * Supplies the default behaviour of document elements and the helpers their classes share. The
 * default handlers answer 1, so a class overrides just the events it wants and the reader skips
 * child elements nobody accepts. Children are linked both ways by addChild, and destroyTree later
 * follows those lists to free them.
 */
#include "collada/xml_node.h"

#include "collada/diagnostics.h"

namespace nsDedoZudazu::nsColladaParser {

int ICPColladaXMLNode::createChild(ICPColladaXMLNode*&, IXmlReader*) {
    return 1;
}
int ICPColladaXMLNode::handleText(const wchar_t*) {
    return 1;
}
int ICPColladaXMLNode::handleAttribute(const wchar_t*, const wchar_t*) {
    return 1;
}
int ICPColladaXMLNode::handleCData(const wchar_t*) {
    return 1;
}

// Attach an element only once and to one parent: destroyTree deletes every pointer it finds in the
// lists.
void ICPColladaXMLNode::addChild(ICPColladaXMLNode* child) {
    children.push_back(child);
    child->parent = this;
}

// Iterative, so that a deep document cannot exhaust the stack on the way down.
void destroyTree(ICPColladaXMLNode* root) {
    std::vector<ICPColladaXMLNode*> pending;
    if (root != nullptr)
        pending.push_back(root);
    while (!pending.empty()) {
        ICPColladaXMLNode* node = pending.back();
        pending.pop_back();
        // The children must be copied out before the delete, which frees the list holding them.
        pending.insert(pending.end(), node->children.begin(), node->children.end());
        delete node;
    }
}

const wchar_t* readLocalName(IXmlReader* reader) {
    const wchar_t* name = nullptr;
    const HRESULT result = reader->GetLocalName(&name, nullptr);
    if (FAILED(result) || name == nullptr) {
        // A call that succeeds but gives no name has no error code of its own, so E_POINTER is
        // printed for it.
        printResult(L"Error getting local name, error is %08.8lx", FAILED(result) ? result : E_POINTER);
        return nullptr;
    }
    return name;
}

std::wstring stripReference(const wchar_t* value) {
    if (value == nullptr || *value == 0)
        return std::wstring();
    return std::wstring(value + 1);
}

// False tells the caller that the attribute is still unhandled; this includes "name" when withName
// is false.
bool ICPName::readIdentity(const wchar_t* attribute, const wchar_t* value, bool withName) {
    if (isNamed(attribute, L"id")) {
        id = value;
        return true;
    }
    if (withName && isNamed(attribute, L"name")) {
        name = value;
        return true;
    }
    return false;
}

int CPInstanceNode::handleAttribute(const wchar_t* name, const wchar_t* value) {
    if (!isNamed(name, L"url"))
        return 1;
    url = stripReference(value);
    return 0;
}

} // namespace nsDedoZudazu::nsColladaParser
