#pragma once
// A scene of a part together with the parser whose element tree it points into; the two live and go
// together. Every part holds its documents this way and finds what they hold through the lookups by
// kind below, once, in its init.

#include "scripted_value.h"

#include "collada/colladaparser.h"
#include "collada/scene.h"

#include <string>

namespace VAREVOZAZ::EFFECT {

struct PartScene {
    PartScene() = default;
    PartScene(const PartScene&) = delete;
    PartScene& operator=(const PartScene&) = delete;
    // The scene first, then the parser whose elements it points into.
    ~PartScene();

    // Reads the archive member, builds and links the scene. A missing member leaves the scene empty.
    void load(const std::wstring& member);
    // The node or material of that id, or null when there is none or the id names another kind.
    nsDedoZudazu::nsColladaLoader::CLNode* node(const wchar_t* id) const;
    nsDedoZudazu::nsColladaLoader::CLMaterial* material(const wchar_t* id) const;
    // A material parameter the script writes, holding one float or four.
    ScriptedValue scalar(const wchar_t* materialId, const wchar_t* paramName) const {
        return ScriptedValue::scalar(scene, materialId, paramName);
    }
    ScriptedValue vector(const wchar_t* materialId, const wchar_t* paramName) const {
        return ScriptedValue::vector(scene, materialId, paramName);
    }

    nsDedoZudazu::nsColladaParser::ColladaParser parser;
    nsDedoZudazu::nsColladaLoader::CLScene scene;
};

// One scalar a part's script writes: where it is kept among the part's handles, and its ids.
template <class Handles>
struct ScalarId {
    ScriptedValue Handles::*value;
    const wchar_t* material;
    const wchar_t* param;
};

// Finds every scalar of the table, in its order.
template <class Handles, std::size_t count>
void findScalars(const PartScene& scene, const ScalarId<Handles> (&ids)[count], Handles& handles) {
    for (const ScalarId<Handles>& id : ids)
        handles.*id.value = scene.scalar(id.material, id.param);
}

} // namespace VAREVOZAZ::EFFECT
