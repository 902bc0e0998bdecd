/*
 * Picks the element class from the child's name, attaches the new element and makes it current;
 * content moves on to each newly accepted child, so earlier ones are reached through children, and
 * a skipped name leaves both unchanged.
 */
#include "collada/technique_common.h"

#include "collada/camera_elements.h"
#include "collada/geometry_elements.h"
#include "collada/scene_elements.h"

namespace nsDedoZudazu::nsColladaParser {

int CPTechniqueCommon::createChild(ICPColladaXMLNode*& current, IXmlReader* reader) {
    const wchar_t* name = readLocalName(reader);
    if (name == nullptr)
        return -1;
    if (isNamed(name, L"accessor"))
        content = adopt<CPAccessor>(current);
    else if (isNamed(name, L"perspective"))
        content = adopt<CPPerspective>(current);
    else if (isNamed(name, L"instance_material"))
        content = adopt<CPInstanceMaterial>(current);
    else
        return 1;
    return 0;
}

} // namespace nsDedoZudazu::nsColladaParser
