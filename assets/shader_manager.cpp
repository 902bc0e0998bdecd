/*
 * Gives each compiled effect an integer id and forwards the begin, pass and end calls to the
 * effect behind it. A new effect is appended here, while a cached one takes its index in
 * ResourceManager's cache as its id; the two agree only while both lists grow in step, so effects
 * have to be loaded through this class. Drawing calls beginTechnique, then beginPass and endPass
 * for each pass, then end.
 */
#include "shader_manager.h"

#include "resource_manager.h"

namespace VAREVOZAZ {

ShaderManager* ShaderManager::instance() {
    static ShaderManager* const shared = new ShaderManager(); // lives until the process ends
    return shared;
}

// A result of -1 must not be passed on to the other methods, which index the list without a range
// check.
int ShaderManager::load(std::wstring fileName) {
    ID3DXEffect* effect = nullptr;
    int index = -1;
    switch (ResourceManager::instance()->loadEffect(fileName, &effect, &index)) {
    case ResourceManager::effectCreated:
        effects.push_back({fileName, effect});
        return static_cast<int>(effects.size()) - 1;
    case ResourceManager::effectCached: return index;
    default: return -1;
    }
}

UINT ShaderManager::beginTechnique(int id, const char* technique, UINT* passes, ID3DXEffect** effect) {
    *effect = effectOf(id);
    (*effect)->SetTechnique((*effect)->GetTechniqueByName(technique));
    (*effect)->Begin(passes, 0);
    return *passes;
}

HRESULT ShaderManager::beginPass(int id, UINT pass) { return effectOf(id)->BeginPass(pass); }

HRESULT ShaderManager::endPass(int id) { return effectOf(id)->EndPass(); }

HRESULT ShaderManager::end(int id) { return effectOf(id)->End(); }

ID3DXEffect* ShaderManager::getEffect(int id) { return effectOf(id); }

} // namespace VAREVOZAZ
