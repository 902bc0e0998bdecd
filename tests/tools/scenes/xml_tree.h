/*
 * Parses XML text with libxml2 and offers small lookups over the resulting nodes. XmlTree owns the
 * document; the node pointers handed out point into it, so the tree must outlive them. The lookups
 * dereference their node without a test, so check a result of root() or child() for null before
 * passing it on.
 */
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>
#include <vector>

namespace scenes_test {

// A parsed document, for reading back what the writer produced.
class XmlTree {
public:
    // Text that cannot be parsed leaves the document null, which root() passes on as a null node.
    // The file name serves as a label for the parser, and XML_PARSE_NONET forbids network access.
    explicit XmlTree(const std::string& text)
        : doc_(xmlReadMemory(text.data(), static_cast<int>(text.size()), "doc.dae", nullptr, XML_PARSE_NONET),
               &xmlFreeDoc) {}

    xmlNode* root() const { return doc_ ? xmlDocGetRootElement(doc_.get()) : nullptr; }

private:
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc_;
};

inline std::string nameOf(const xmlNode* n) {
    return reinterpret_cast<const char*>(n->name);
}

// Looks at direct children in document order and skips text and comments between them. An empty
// name matches any element.
inline std::vector<xmlNode*> childrenNamed(const xmlNode* n, const std::string& name) {
    std::vector<xmlNode*> out;
    for (xmlNode* c = n->children; c != nullptr; c = c->next) {
        if (c->type == XML_ELEMENT_NODE && (name.empty() || nameOf(c) == name)) {
            out.push_back(c);
        }
    }
    return out;
}

inline xmlNode* child(const xmlNode* n, const std::string& name) {
    auto all = childrenNamed(n, name);
    return all.empty() ? nullptr : all.front();
}

// A missing attribute and an empty one both give an empty string. libxml2 returns a copy, which
// has to be freed here.
inline std::string attribute(const xmlNode* n, const char* name) {
    xmlChar* value = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
    std::string out = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return out;
}

// The element's text and CDATA content as written.
inline std::string content(const xmlNode* n) {
    // Gathers the text of nested elements too, again as a copy to be freed.
    xmlChar* value = xmlNodeGetContent(n);
    std::string out = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return out;
}

// content() merges plain text and CDATA, so telling them apart means looking at the node types of
// the direct children.
inline bool hasCData(const xmlNode* n) {
    for (xmlNode* c = n->children; c != nullptr; c = c->next) {
        if (c->type == XML_CDATA_SECTION_NODE) {
            return true;
        }
    }
    return false;
}

} // namespace scenes_test
