/*
 * Loads a document into a parser and a scene built from it, and resolves ids in that scene to
 * typed pointers.
 */
#include "part_scene.h"

namespace VAREVOZAZ::EFFECT {

using nsDedoZudazu::nsColladaLoader::CLReferenceObject;

PartScene::~PartScene() {
    scene.release();
    parser.release();
}

void PartScene::load(const std::wstring& member) {
    parser.parse(member);
    // build takes the parsed document, so parse comes first, and link works on the built scene.
    scene.build(parser);
    scene.link();
}

nsDedoZudazu::nsColladaLoader::CLNode* PartScene::node(const wchar_t* id) const {
    CLReferenceObject* entry = scene.findEntry(id);
    // The kind tells what target points at, so the cast below depends on this test.
    if (entry == nullptr || entry->kind != CLReferenceObject::visualSceneNode)
        return nullptr;
    return static_cast<nsDedoZudazu::nsColladaLoader::CLNode*>(entry->target);
}

nsDedoZudazu::nsColladaLoader::CLMaterial* PartScene::material(const wchar_t* id) const {
    CLReferenceObject* entry = scene.findEntry(id);
    if (entry == nullptr || entry->kind != CLReferenceObject::material)
        return nullptr;
    return static_cast<nsDedoZudazu::nsColladaLoader::CLMaterial*>(entry->target);
}

} // namespace VAREVOZAZ::EFFECT
