#pragma once
// A scene of a part together with the parser whose element tree it points into; the two live and go
// together.

#include "collada/colladaparser.h"
#include "collada/scene.h"

#include <string>

namespace VAREVOZAZ::EFFECT {

// Reads the archive member with the parser, then builds and links the scene from its tree. A missing
// member leaves the scene empty.
void loadPartScene(nsDedoZudazu::nsColladaParser::ColladaParser& parser,
                   nsDedoZudazu::nsColladaLoader::CLScene& scene, const wchar_t* member);

struct PartScene {
    PartScene() = default;
    PartScene(const PartScene&) = delete;
    PartScene& operator=(const PartScene&) = delete;
    ~PartScene();

    // Reads the archive member, builds and links the scene. A missing member leaves the scene empty.
    void load(const std::wstring& member);
    // The node or material of that id, or null when there is none or the id names another kind.
    nsDedoZudazu::nsColladaLoader::CLNode* node(const wchar_t* id) const;
    nsDedoZudazu::nsColladaLoader::CLMaterial* material(const wchar_t* id) const;

    nsDedoZudazu::nsColladaParser::ColladaParser parser;
    nsDedoZudazu::nsColladaLoader::CLScene scene;
};

} // namespace VAREVOZAZ::EFFECT
