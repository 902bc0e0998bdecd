#pragma once
// What a built and linked scene holds, as text for people or as one JSON object for scripts.

#include "collada/scene.h"

#include <ostream>
#include <string>

struct SceneReport {
    const nsDedoZudazu::nsColladaLoader::CLScene* scene = nullptr;
    std::string diagnostics;           // what the reader printed, one per line
    std::size_t skippedGeometries = 0; // triangle lists the document holds that the loader did not build
};

void printText(std::ostream& out, const SceneReport& report);
void printJson(std::ostream& out, const SceneReport& report);
