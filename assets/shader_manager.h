#pragma once
// Numbers the compiled effects: every renderer asks once for an effect's id and passes it back to run
// techniques pass by pass. Ids are dense, in first-load order; −1 means not loaded.

#include "name_handle_record.h"

#include <d3dx9.h>

#include <string>
#include <vector>

namespace VAREVOZAZ {

class ShaderManager {
public:
    static ShaderManager* instance();
    virtual ~ShaderManager() = default;

    int load(std::wstring fileName);
    // Selects the technique by name and begins it; returns the pass count Begin reports.
    UINT beginTechnique(int id, const char* technique, UINT* passes, ID3DXEffect** effect);
    HRESULT beginPass(int id, UINT pass);
    HRESULT endPass(int id);
    HRESULT end(int id);
    ID3DXEffect* getEffect(int id);

private:
    ShaderManager() = default;
    ID3DXEffect* effectOf(int id) { return static_cast<ID3DXEffect*>(effects[static_cast<std::size_t>(id)].handle); }

    std::vector<NameHandleRecord> effects; // position = id
};

} // namespace VAREVOZAZ
