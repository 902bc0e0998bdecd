/*
 * Looks up a material parameter in the scene and hands it back as a float parameter, or null.
 */
#include "float_param.h"

#include "collada/material_elements.h"
#include "collada/scene.h"

namespace VAREVOZAZ::EFFECT {

using nsDedoZudazu::nsColladaParser::CPParameterFloat;
using nsDedoZudazu::nsColladaParser::CPParameterNode;

CPParameterFloat* findFloatParam(nsDedoZudazu::nsColladaLoader::CLScene& scene, const wchar_t* materialId,
                                 const wchar_t* paramName) {
    CPParameterNode* parameter = scene.findMaterialParam(materialId, paramName);
    // The kind must be tested first, because the static_cast below checks nothing at run time.
    if (parameter == nullptr || parameter->kind != CPParameterNode::floatValue)
        return nullptr;
    return static_cast<CPParameterFloat*>(parameter);
}

} // namespace VAREVOZAZ::EFFECT
