/*
 * Overwrites component 0 of a material parameter with one float, ignoring null and nodes that are
 * not modifiable elements.
 */
#include "material_value.h"

#include "collada/xml_node.h"

namespace VAREVOZAZ::EFFECT {

void writeMaterialValue(nsDedoZudazu::nsColladaParser::CPParameterNode* parameter, float value) {
    auto* element = dynamic_cast<nsDedoZudazu::nsColladaParser::CPModifiableElement*>(parameter);
    if (element != nullptr)
        element->set(&value, 0, 1);
}

} // namespace VAREVOZAZ::EFFECT
