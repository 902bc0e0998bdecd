/*
 * Runs a scene from the parsed tree to its animated state and answers lookups by id. build hands
 * each library to its own step, link then connects by name what the steps could not connect while
 * parts were still being created, and animate evaluates the result for a given time. The lookups
 * and setters search the same entry list that build fills, so they find nothing before it has run.
 */
#include "collada/scene.h"

#include "collada/colladaparser.h"

namespace nsDedoZudazu::nsColladaLoader {

using namespace nsColladaParser;

// Nodes look up geometries, materials and cameras while they are built, so those libraries must
// come before the visual scenes in the document. A parser without a root also gives 0 and leaves
// the scene empty.
int CLScene::build(const ColladaParser& parser) {
    if (parser.root == nullptr)
        return 0;
    for (CPLibraryElement* library : parser.root->libraries) {
        switch (library->kind) {
        case CPLibraryElement::geometries:
            buildGeometries(*library);
            break;
        case CPLibraryElement::visualScenes:
            buildVisualScenes(*library);
            break;
        case CPLibraryElement::animations:
            buildAnimations(*library);
            break;
        case CPLibraryElement::cameras:
            buildCameras(*library);
            break;
        case CPLibraryElement::materials:
            buildMaterials(*library);
            break;
        case CPLibraryElement::effects:
            buildEffects(*library);
            break;
        default:
            break;
        }
    }
    return 0;
}

int CLScene::link() {
    for (CLAnimation* animation : animations) {
        AnimationTarget target;
        // Animations skipped here stay in the list, and animate still calls evaluate on them. An
        // unknown entry name, by contrast, does reach bind, with a null object.
        if (animation->keys.size() < 2 || !splitAnimationTarget(animation->target, target))
            continue;
        animation->entry = findEntry(target.entryName);
        animation->bind(animation->entry != nullptr ? animation->entry->resolve(target.sid) : nullptr,
                        target.member);
    }
    for (CLReferenceObject* entry : entries) {
        if (entry->kind != CLReferenceObject::material)
            continue;
        auto* material = static_cast<CLReferenceMaterialObject*>(entry);
        // Several effects can share an id, as buildEffects adds one per loaded technique; the
        // break binds the first of them.
        for (CLEffect* effect : effects)
            if (effect->id == material->effectUrl) {
                material->effect = effect;
                break;
            }
    }
    return 1;
}

int CLScene::animate(float time, float) {
    for (CLAnimation* animation : animations)
        animation->evaluate(time);
    return 1;
}

// Nodes, cameras and materials share this list, so for a repeated id the one built first is
// returned.
CLReferenceObject* CLScene::findEntry(const std::wstring& id) const {
    for (CLReferenceObject* entry : entries)
        if (entry->name == id)
            return entry;
    return nullptr;
}

void* CLScene::findObject(const wchar_t* id) const {
    CLReferenceObject* entry = findEntry(id);
    return entry != nullptr ? entry->target : nullptr;
}

// Tests only the first entry with that id: an earlier entry of another kind hides a later one of
// the wanted kind.
CLReferenceObject* CLScene::findEntryOfKind(const wchar_t* id, std::int32_t kind) const {
    CLReferenceObject* entry = findEntry(id);
    return entry != nullptr && entry->kind == kind ? entry : nullptr;
}

CPParameterNode* CLScene::findMaterialParam(const wchar_t* materialId, const wchar_t* paramName) const {
    auto* entry =
        static_cast<CLReferenceMaterialObject*>(findEntryOfKind(materialId, CLReferenceObject::material));
    if (entry == nullptr || entry->materialObject() == nullptr)
        return nullptr;
    CLParamBinding* binding = entry->materialObject()->findParam(paramName);
    return binding != nullptr ? binding->parameter : nullptr;
}

// Changes only the node's first geometry instance that has a target. The geometry takes over the
// caller's reference, since there is no AddRef here and the previous declaration is released; on 0
// the reference stays with the caller. Other nodes that instance the same geometry get the new
// declaration too.
int CLScene::setNodeDeclaration(const wchar_t* nodeId, IDirect3DVertexDeclaration9* declaration) {
    auto* entry = findEntryOfKind(nodeId, CLReferenceObject::visualSceneNode);
    if (entry == nullptr)
        return 0;
    for (CLInstanceNode* instance : static_cast<CLNode*>(entry->target)->instances) {
        if (instance->kind != CLInstanceNode::geometry || instance->target == nullptr)
            continue;
        CLGeometry* geometry = static_cast<CLInstanceGeometry*>(instance)->geometryTarget();
        if (geometry->declaration != nullptr)
            geometry->declaration->Release();
        geometry->declaration = declaration;
        return 1;
    }
    return 0;
}

int CLScene::setNodeDrawMode(const wchar_t* nodeId, int mode) {
    auto* entry = findEntryOfKind(nodeId, CLReferenceObject::visualSceneNode);
    if (entry == nullptr)
        return 0;
    static_cast<CLNode*>(entry->target)->drawMode = mode;
    return 1;
}

// The parameter goes to the material, not the node, so it affects every node bound to the same
// material entry.
int CLScene::addNodeParam(const wchar_t* nodeId, const wchar_t* paramName, CPParameterNode* value) {
    auto* entry = findEntryOfKind(nodeId, CLReferenceObject::visualSceneNode);
    if (entry == nullptr)
        return 0;
    CLReferenceMaterialObject* material = static_cast<CLNode*>(entry->target)->materialEntry;
    if (material == nullptr || material->materialObject() == nullptr)
        return 0;
    material->materialObject()->addParam(paramName, value);
    return 1;
}

// A mesh with three triangle sets has three entries under one id; only the first is found here.
CLGeometryEntry* CLScene::findGeometry(const std::wstring& id) const {
    for (CLGeometryEntry* entry : geometries)
        if (entry->id == id)
            return entry;
    return nullptr;
}

CLParamBinding* findTextureBinding(CLMaterial* material, const std::wstring& name) {
    return material != nullptr ? material->findTexture(name) : nullptr;
}

} // namespace nsDedoZudazu::nsColladaLoader
