/*
 * Builds the top two levels of the tree: the root turns each known library element into a library
 * object, and each library accepts one kind of entry. Both steps move current to the new object,
 * so the parser delivers the attributes and content that follow to it. The root also carries the
 * item limit of its document, which array elements further down look up through their parent links
 * before they allocate.
 */
#include "collada/collada_root.h"

#include "collada/animation_elements.h"
#include "collada/camera_elements.h"
#include "collada/geometry_elements.h"
#include "collada/loading_progress.h"
#include "collada/material_elements.h"
#include "collada/scene_elements.h"

#include <algorithm>

namespace nsDedoZudazu::nsColladaParser {

namespace {

// The library entry of one element name: created, kept in items, and reported as loading work when
// the library counts its entries as such.
template <class Entry>
int acceptEntry(CPLibraryElement& library, ICPColladaXMLNode*& current, IXmlReader* reader,
                const wchar_t* entryName, bool isLoadingStep) {
    // The results follow the createChild convention: 0 for an accepted entry, 1 for an element of
    // another name, -1 when the name could not be read. The parser skips the element on both
    // nonzero results.
    const wchar_t* name = readLocalName(reader);
    if (name == nullptr)
        return -1;
    if (!isNamed(name, entryName))
        return 1;
    auto* entry = new Entry();
    library.addChild(entry);
    current = entry;
    library.items.push_back(entry);
    if (isLoadingStep)
        reportLoadingStep();
    return 0;
}

// Leaves root and current untouched when the name does not match, so the caller can try one
// library type after another.
template <class Library>
bool acceptLibrary(CPColladaRoot& root, ICPColladaXMLNode*& current, const wchar_t* name,
                   const wchar_t* libraryName) {
    if (!isNamed(name, libraryName))
        return false;
    auto* library = new Library();
    root.addChild(library);
    current = library;
    root.libraries.push_back(library);
    return true;
}

} // namespace

int CPColladaRoot::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    const wchar_t* name = readLocalName(reader);
    if (name == nullptr)
        return -1;
    // The || chain stops at the first match, so one element creates at most one library.
    const bool accepted =
        acceptLibrary<CPLibraryGeometries>(*this, current, name, L"library_geometries") ||
        acceptLibrary<CPLibraryVisualScenes>(*this, current, name, L"library_visual_scenes") ||
        acceptLibrary<CPLibraryAnimations>(*this, current, name, L"library_animations") ||
        acceptLibrary<CPLibraryCameras>(*this, current, name, L"library_cameras") ||
        acceptLibrary<CPLibraryImages>(*this, current, name, L"library_images") ||
        acceptLibrary<CPLibraryMaterials>(*this, current, name, L"library_materials") ||
        acceptLibrary<CPLibraryEffects>(*this, current, name, L"library_effects");
    return accepted ? 0 : 1;
}

// Climbs to the topmost ancestor to find the limit, so the node must already be linked to its
// parent when it asks; under any other top the fixed unbounded limit applies.
std::int32_t boundedItemCount(const ICPColladaXMLNode* node, std::int64_t declared) {
    const ICPColladaXMLNode* top = node;
    while (top != nullptr && top->parent != nullptr)
        top = top->parent;
    const auto* root = dynamic_cast<const CPColladaRoot*>(top);
    const std::int64_t limit = root != nullptr ? root->itemLimit : CPColladaRoot::unboundedItemLimit;
    // Clamping happens in 64 bits before the cast, and the limit itself fits 32 bits, so the
    // narrowing loses nothing. With a limit of 501, a declared 5,000,000,000 becomes 501 and -3
    // becomes 0.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(declared, 0, limit));
}

int CPLibraryGeometries::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    // Geometries and animations are the entries that count as loading steps; the other libraries
    // pass false.
    return acceptEntry<CPGeometry>(*this, current, reader, L"geometry", true);
}

int CPLibraryVisualScenes::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    return acceptEntry<CPVisualScene>(*this, current, reader, L"visual_scene", false);
}

int CPLibraryAnimations::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    return acceptEntry<CPAnimation>(*this, current, reader, L"animation", true);
}

int CPLibraryCameras::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    return acceptEntry<CPCamera>(*this, current, reader, L"camera", false);
}

int CPLibraryMaterials::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    return acceptEntry<CPMaterial>(*this, current, reader, L"material", false);
}

int CPLibraryEffects::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    return acceptEntry<CPEffect>(*this, current, reader, L"effect", false);
}

int CPLibraryImages::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    return acceptEntry<CPImage>(*this, current, reader, L"image", false);
}

} // namespace nsDedoZudazu::nsColladaParser
