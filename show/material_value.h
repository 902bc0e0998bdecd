#pragma once
// Writing a part's scripted value into a material parameter it looked up.

namespace nsDedoZudazu::nsColladaParser {
class CPParameterNode;
} // namespace nsDedoZudazu::nsColladaParser

namespace VAREVOZAZ::EFFECT {

// The parameter's first number becomes value; a missing parameter is skipped.
void writeMaterialValue(nsDedoZudazu::nsColladaParser::CPParameterNode* parameter, float value);

} // namespace VAREVOZAZ::EFFECT
