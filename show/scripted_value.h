#pragma once
// A material parameter a part's script writes: found once, written through the element's own set,
// and absent when the material lacks it or it holds another kind of value than the script writes.

#include <d3dx9math.h>

#include <cstdint>

namespace nsDedoZudazu::nsColladaLoader {
class CLScene;
} // namespace nsDedoZudazu::nsColladaLoader

namespace nsDedoZudazu::nsColladaParser {
class CPModifiableElement;
class CPParameterNode;
} // namespace nsDedoZudazu::nsColladaParser

namespace VAREVOZAZ::EFFECT {

class ScriptedValue {
public:
    ScriptedValue() = default;
    // The parameter when it is of that kind (CPParameterNode::floatValue or float4Value), else absent.
    ScriptedValue(nsDedoZudazu::nsColladaParser::CPParameterNode* parameter, std::int32_t kind);
    // The material's parameter that holds one float, or four.
    static ScriptedValue scalar(const nsDedoZudazu::nsColladaLoader::CLScene& scene,
                                const wchar_t* materialId, const wchar_t* paramName);
    static ScriptedValue vector(const nsDedoZudazu::nsColladaLoader::CLScene& scene,
                                const wchar_t* materialId, const wchar_t* paramName);

    bool found() const { return element != nullptr; }
    // Nothing happens when the value is absent.
    void write(float value) const;
    void write(const D3DXVECTOR4& value) const;

private:
    nsDedoZudazu::nsColladaParser::CPModifiableElement* element = nullptr;
    int components = 0; // 1 or 4 as the found parameter holds; 0 when absent
};

// Whether every value of the group was found: a group of writes runs only then.
template <class Values>
bool allFound(const Values& values) {
    for (const ScriptedValue& value : values)
        if (!value.found())
            return false;
    return true;
}

} // namespace VAREVOZAZ::EFFECT
