/*
 * Wraps a material parameter whose kind is checked once at construction, so that later writes need
 * only compare the component count. A lookup that finds nothing, or another kind, yields an absent
 * value whose writes do nothing.
 */
#include "scripted_value.h"

#include "collada/material_elements.h"
#include "collada/scene.h"

namespace VAREVOZAZ::EFFECT {

using nsDedoZudazu::nsColladaParser::CPParameterFloat;
using nsDedoZudazu::nsColladaParser::CPParameterFloat4;
using nsDedoZudazu::nsColladaParser::CPParameterNode;

ScriptedValue::ScriptedValue(CPParameterNode* parameter, std::int32_t kind) {
    // Leaving here keeps element null and components 0, the absent state.
    if (parameter == nullptr || parameter->kind != kind)
        return;
    if (kind == CPParameterNode::floatValue) {
        element = static_cast<CPParameterFloat*>(parameter);
        components = 1;
    } else if (kind == CPParameterNode::float4Value) {
        element = static_cast<CPParameterFloat4*>(parameter);
        components = 4;
    }
}

ScriptedValue ScriptedValue::scalar(const nsDedoZudazu::nsColladaLoader::CLScene& scene,
                                    const wchar_t* materialId, const wchar_t* paramName) {
    return {scene.findMaterialParam(materialId, paramName), CPParameterNode::floatValue};
}

ScriptedValue ScriptedValue::vector(const nsDedoZudazu::nsColladaLoader::CLScene& scene,
                                    const wchar_t* materialId, const wchar_t* paramName) {
    return {scene.findMaterialParam(materialId, paramName), CPParameterNode::float4Value};
}

void ScriptedValue::write(float value) const {
    // Also covers a null element, since components is nonzero only when element is set; a single
    // float sent to a four-float value is dropped.
    if (components == 1)
        element->set(&value, 0, 1);
}

void ScriptedValue::write(const D3DXVECTOR4& value) const {
    if (components == 4)
        element->set(&value.x, 0, 4);
}

} // namespace VAREVOZAZ::EFFECT
