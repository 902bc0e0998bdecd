#pragma once
// Materials with their effect parameters and textures, and the imported effects they draw with.

#include <d3d9.h>
#include <d3dx9.h>

#include <cstdint>
#include <string>
#include <vector>

namespace nsDedoZudazu::nsColladaParser {
class CPParameterNode;
} // namespace nsDedoZudazu::nsColladaParser

namespace nsDedoZudazu::nsColladaLoader {

struct CLParamBinding {
    std::wstring name;
    std::vector<char> ansiName; // the name in the ANSI code page, zero-terminated, for the effect calls
    nsColladaParser::CPParameterNode* parameter = nullptr; // params: a float, float4 or matrix parameter
    IDirect3DBaseTexture9* texture = nullptr;              // textures: null when the file was missing
};

class CLMaterial {
public:
    virtual ~CLMaterial() = default;

    int addParam(const std::wstring& name, nsColladaParser::CPParameterNode* value);
    int addTexture(const std::wstring& name, IDirect3DBaseTexture9* texture);
    // The texture of that archive member through the resource manager.
    int addTextureFile(const std::wstring& name, const std::wstring& fileName);
    CLParamBinding* findParam(const std::wstring& name) const;
    CLParamBinding* findTexture(const std::wstring& name) const;
    // Sets every parameter and texture on the effect by its ANSI name. Always 1.
    int apply(ID3DXEffect* effect) const;

    std::vector<CLParamBinding*> params;
    std::vector<CLParamBinding*> textures;
};

class CLEffect {
public:
    virtual ~CLEffect() = default;

    std::wstring unused;           // left empty
    std::wstring id;               // the effect element's id
    std::int32_t effectIndex = -1; // the shader manager's index of the loaded file
};

// The file an NV_import url names: what follows the three characters starting at its last "%", or the
// whole url.
std::wstring importedFileName(const std::wstring& url);

} // namespace nsDedoZudazu::nsColladaLoader
