/*
 * Frees what the scene's lists and node tree point to, then empties the lists and clears root, so
 * that a second release finds nothing to free. Elements of the parsed document are left alone,
 * because they belong to its own tree; the elements made by setMatrix are the exception and go
 * with their node.
 */
#include "collada/scene.h"

#include "collada/transform_elements.h"

namespace nsDedoZudazu::nsColladaLoader {

namespace {

// Takes the pointer by reference so that the owner's field becomes null too; a buffer that was
// never created is skipped.
template <class Object>
void releaseCom(Object*& object) {
    if (object != nullptr)
        object->Release();
    object = nullptr;
}

// The node, its subtree and the matrix elements setMatrix made; the document's elements stay.
void deleteTree(CLNode* node) {
    // Children go first because their list lives inside the node; the recursion is as deep as the
    // node tree.
    for (CLNode* child : node->children)
        deleteTree(child);
    for (CLTransformEntry* entry : node->transforms) {
        // The cast gives null for an element of the document, and deleting null does nothing, so
        // just the forced matrices are freed.
        delete dynamic_cast<nsColladaParser::CPForceMatrixElement*>(entry->element);
        delete entry;
    }
    for (CLInstanceNode* instance : node->instances)
        delete instance;
    delete node;
}

// The kind selects the type to delete, so that the right destructor runs; for other kinds the
// target is not touched here and the caller deletes the entry alone.
void deleteEntryTarget(CLReferenceObject* entry) {
    if (entry->kind == CLReferenceObject::camera) {
        delete static_cast<CLCamera*>(entry->target);
    } else if (entry->kind == CLReferenceObject::material) {
        auto* material = static_cast<CLMaterial*>(entry->target);
        for (CLParamBinding* binding : material->params)
            delete binding;
        for (CLParamBinding* binding : material->textures)
            delete binding; // the textures belong to the resource manager's cache
        delete material;
    }
}

} // namespace

void CLScene::release() {
    for (CLGeometryEntry* entry : geometries) {
        CLGeometry* geometry = entry->geometry();
        releaseCom(geometry->indexBuffer);
        releaseCom(geometry->vertexBuffer);
        releaseCom(geometry->declaration);
        delete geometry;
        delete entry;
    }
    for (CLGeometryEntry* entry : rawData) {
        delete entry->rawData();
        delete entry;
    }
    for (CLReferenceObject* entry : entries) {
        deleteEntryTarget(entry);
        delete entry;
    }
    for (CLAnimation* animation : animations)
        delete animation;
    for (CLEffect* effect : effects)
        delete effect;
    if (root != nullptr)
        deleteTree(root);
    geometries.clear();
    rawData.clear();
    entries.clear();
    animations.clear();
    effects.clear();
    root = nullptr;
}

} // namespace nsDedoZudazu::nsColladaLoader
