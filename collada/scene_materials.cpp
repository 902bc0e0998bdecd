/*
 * Collects a material's named effect parameters and textures and hands them to a D3DX effect. Each
 * add call wraps its value in a heap-allocated binding that holds the name twice, wide for lookups
 * and ANSI for the effect calls, so apply converts no text. Parameter bindings point at parameter
 * elements instead of copying their numbers, so a value changed there reaches the effect at the
 * next apply, and the elements must stay alive until then.
 */
#include "collada/scene_materials.h"

#include "assets/resource_manager.h"
#include "collada/material_elements.h"

#include <windows.h>

namespace nsDedoZudazu::nsColladaLoader {

using namespace nsColladaParser;

namespace {

// The length of -1 makes both calls count the terminating zero, so "abc" gives four chars. A
// failed conversion leaves a single zero, so data() still points at a valid empty string.
std::vector<char> ansiText(const std::wstring& text) {
    const int length = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::vector<char> narrow(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

CLParamBinding* newBinding(const std::wstring& name) {
    auto* binding = new CLParamBinding;
    binding->name = name;
    binding->ansiName = ansiText(name);
    return binding;
}

// Among bindings of the same name the first added is found, while apply goes through all of them
// in the order added.
CLParamBinding* firstNamed(const std::vector<CLParamBinding*>& bindings, const std::wstring& name) {
    for (CLParamBinding* binding : bindings)
        if (binding->name == name)
            return binding;
    return nullptr;
}

} // namespace

int CLMaterial::addParam(const std::wstring& name, CPParameterNode* value) {
    CLParamBinding* binding = newBinding(name);
    binding->parameter = value;
    params.push_back(binding);
    return 1;
}

int CLMaterial::addTexture(const std::wstring& name, IDirect3DBaseTexture9* texture) {
    CLParamBinding* binding = newBinding(name);
    binding->texture = texture;
    textures.push_back(binding);
    return 1;
}

int CLMaterial::addTextureFile(const std::wstring& name, const std::wstring& fileName) {
    CLParamBinding* binding = newBinding(name);
    // A failed load still gets its binding: the null makes apply set no texture under that name,
    // instead of leaving the one an earlier material put on the effect.
    if (!ResourceManager::instance()->loadTexture(fileName, &binding->texture))
        binding->texture = nullptr;
    textures.push_back(binding);
    return 1;
}

CLParamBinding* CLMaterial::findParam(const std::wstring& name) const {
    return firstNamed(params, name);
}

CLParamBinding* CLMaterial::findTexture(const std::wstring& name) const {
    return firstNamed(textures, name);
}

int CLMaterial::apply(ID3DXEffect* effect) const {
    for (const CLParamBinding* binding : params) {
        const char* name = binding->ansiName.data();
        const CPParameterNode* value = binding->parameter;
        if (value == nullptr)
            continue;
        // The kind field decides which class the cast may assume; parameters of other kinds, such
        // as surfaces, are passed over.
        if (value->kind == CPParameterNode::floatValue) {
            effect->SetFloat(name, static_cast<const CPParameterFloat*>(value)->value);
        } else if (value->kind == CPParameterNode::float4Value) {
            const float* v = static_cast<const CPParameterFloat4*>(value)->values;
            const D3DXVECTOR4 vector(v[0], v[1], v[2], v[3]);
            effect->SetVector(name, &vector);
        } else if (value->kind == CPParameterNode::matrixValue) {
            const D3DXMATRIX matrix(static_cast<const CPParameterMatrix*>(value)->values);
            effect->SetMatrix(name, &matrix);
        }
    }
    for (const CLParamBinding* binding : textures)
        effect->SetTexture(binding->ansiName.data(), binding->texture);
    return 1;
}

// Cuts after the last "%" and the two characters behind it: in "a%2Fb.dds" the "%" is at 1, so the
// text from 4 on, "b.dds", remains. With fewer than two characters after the "%" the result is
// empty, which also keeps substr within its range.
std::wstring importedFileName(const std::wstring& url) {
    const std::size_t percent = url.rfind(L'%');
    if (percent == std::wstring::npos)
        return url;
    return percent + 3 <= url.size() ? url.substr(percent + 3) : std::wstring();
}

} // namespace nsDedoZudazu::nsColladaLoader
