#pragma once
// Scalar material parameters the parts write every frame.

namespace nsDedoZudazu::nsColladaLoader {
class CLScene;
} // namespace nsDedoZudazu::nsColladaLoader

namespace nsDedoZudazu::nsColladaParser {
class CPParameterFloat;
} // namespace nsDedoZudazu::nsColladaParser

namespace VAREVOZAZ::EFFECT {

// The material's parameter of that name when it holds a single float, else null.
nsDedoZudazu::nsColladaParser::CPParameterFloat* findFloatParam(nsDedoZudazu::nsColladaLoader::CLScene& scene,
                                                                const wchar_t* materialId,
                                                                const wchar_t* paramName);

} // namespace VAREVOZAZ::EFFECT
