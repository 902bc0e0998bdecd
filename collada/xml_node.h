#pragma once
// The element interface of the COLLADA reader and the shared bases the element classes combine.
//
// The reader loop (ColladaParser) hands every event to the current element: a child element start to
// createChild, text to handleText, attributes to handleAttribute, CDATA sections to handleCData. An
// element that accepts a child allocates it, attaches it with addChild, makes it current and keeps it in
// a typed field; what no class accepts is skipped with everything inside it.
//
// The tree is never freed by the reader (the runtime scene keeps pointers into it); destroyTree frees a
// whole tree when its owner is done with it.

#include <xmllite.h>

#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

namespace nsDedoZudazu::nsColladaParser {

class ICPColladaXMLNode {
public:
    ICPColladaXMLNode() = default;
    ICPColladaXMLNode(const ICPColladaXMLNode&) = delete;
    ICPColladaXMLNode& operator=(const ICPColladaXMLNode&) = delete;
    // Frees the children list, not the children.
    virtual ~ICPColladaXMLNode() = default;

    // The reader stands on a child element's start. 0: handled (current is the new child), 1: skip the
    // element and its content, -1: its name could not be read (skipped as well).
    virtual int createChild(ICPColladaXMLNode*& current, IXmlReader* reader);
    // The element's text content; the result is ignored by the reader loop.
    virtual int handleText(const wchar_t* text);
    virtual int handleAttribute(const wchar_t* name, const wchar_t* value);
    virtual int handleCData(const wchar_t* content);

    void addChild(ICPColladaXMLNode* child);

    ICPColladaXMLNode* parent = nullptr;      // the enclosing element; null for the root
    std::vector<ICPColladaXMLNode*> children; // every accepted child, in document order

protected:
    // Allocates a child, attaches it and makes it current: the common part of every accepting createChild.
    template <class Element, class... Arguments>
    Element* adopt(ICPColladaXMLNode*& current, Arguments... arguments) {
        auto* element = new Element(arguments...);
        addChild(element);
        current = element;
        return element;
    }

    // createChild of a class that accepts one kind of child: adopted into `slot` (or appended to `list`)
    // when the element is named `childName`; 1 skips any other, -1 when the name cannot be read.
    template <class Element>
    int adoptNamed(ICPColladaXMLNode*& current, IXmlReader* reader, const wchar_t* childName, Element*& slot);
    template <class Element>
    int adoptNamed(ICPColladaXMLNode*& current, IXmlReader* reader, const wchar_t* childName,
                   std::vector<Element*>& list);
};

// Frees root and every element below it.
void destroyTree(ICPColladaXMLNode* root);

// The reader's local name, or null after printing the diagnostic when it cannot be read.
const wchar_t* readLocalName(IXmlReader* reader);

// The text of a reference without its first character (the "#" of "#id"); empty stays empty.
std::wstring stripReference(const wchar_t* value);

class ICPName {
public:
    virtual ~ICPName() = default;
    int hasId(const std::wstring& other) const { return id == other ? 1 : 0; }

    std::wstring id;
    std::wstring name;

protected:
    // Stores "id" (and "name" when the class reads it); true when the attribute was one of them.
    bool readIdentity(const wchar_t* attribute, const wchar_t* value, bool withName);
};

// The first element of a list whose id equals id, or null.
template <class Element>
Element* findById(const std::vector<Element*>& elements, const std::wstring& id) {
    for (Element* element : elements)
        if (element->hasId(id))
            return element;
    return nullptr;
}

// What a technique_common element can hold.
class ICPTechniqueCommonNode {
public:
    enum Kind : std::int32_t { accessor = 0, perspective = 1, instanceMaterial = 2 };
    explicit ICPTechniqueCommonNode(std::int32_t kind) : kind(kind) {}
    virtual ~ICPTechniqueCommonNode() = default;

    std::int32_t kind;
};

// An element whose numbers the animation system and the timeline parts write.
class CPModifiableElement {
public:
    virtual ~CPModifiableElement() = default;
    // Copies from values into the element's own numbers (what offset and count mean is the class's).
    // Ranges beyond the element's numbers are cut off rather than written.
    virtual void set(const float* values, int offset, int count) = 0;
};

class CPLibraryElement : public ICPColladaXMLNode {
public:
    enum Kind : std::int32_t {
        geometries = 0,
        visualScenes = 1,
        animations = 2,
        cameras = 3,
        materials = 4,
        effects = 5,
        images = 6,
    };
    explicit CPLibraryElement(std::int32_t kind) : kind(kind) {}

    std::int32_t kind;
    std::vector<ICPColladaXMLNode*> items; // the library's entries, in document order
};

class CPArrayElement : public ICPColladaXMLNode {
public:
    enum Kind : std::int32_t { floatArray = 0, nameArray = 2 };
    explicit CPArrayElement(std::int32_t kind) : kind(kind) {}

    std::int32_t kind;
};

class CPParameterNode : public ICPColladaXMLNode {
public:
    enum Kind : std::int32_t { floatValue = 0, float4Value = 1, matrixValue = 2, surfaceValue = 3 };
    explicit CPParameterNode(std::int32_t kind) : kind(kind) {}

    std::int32_t kind;
};

class CPPrimitiveSet : public ICPColladaXMLNode {
public:
    enum Kind : std::int32_t { triangles = 0 };
    explicit CPPrimitiveSet(std::int32_t kind) : kind(kind) {}

    std::int32_t kind;
};

class CPInstanceNode : public ICPColladaXMLNode {
public:
    enum Kind : std::int32_t { geometry = 0, camera = 1, effect = 2 };
    explicit CPInstanceNode(std::int32_t kind) : kind(kind) {}
    // Reads "url", stored without its first character.
    int handleAttribute(const wchar_t* name, const wchar_t* value) override;

    std::wstring url;
    std::int32_t kind;
};

inline bool isNamed(const wchar_t* name, const wchar_t* expected) {
    return std::wcscmp(name, expected) == 0;
}

template <class Element>
int ICPColladaXMLNode::adoptNamed(ICPColladaXMLNode*& current, IXmlReader* reader, const wchar_t* childName,
                                  Element*& slot) {
    const wchar_t* name = readLocalName(reader);
    if (name == nullptr)
        return -1;
    if (!isNamed(name, childName))
        return 1;
    slot = adopt<Element>(current);
    return 0;
}

template <class Element>
int ICPColladaXMLNode::adoptNamed(ICPColladaXMLNode*& current, IXmlReader* reader, const wchar_t* childName,
                                  std::vector<Element*>& list) {
    Element* element = nullptr;
    const int result = adoptNamed(current, reader, childName, element);
    if (element != nullptr)
        list.push_back(element);
    return result;
}

} // namespace nsDedoZudazu::nsColladaParser
