/*
 * Connects a named scene entry to the parts an animation can change. resolve looks up a sid within
 * the entry's target and remembers the find in resolved; setValue later writes there, so resolve
 * has to come first. Cameras also compute their projection from the optics, so written values show
 * in the next call.
 */
#include "collada/scene_entries.h"

#include "collada/camera_elements.h"
#include "collada/material_elements.h"
#include "collada/scene_cameras.h"
#include "collada/scene_materials.h"
#include "collada/scene_nodes.h"
#include "collada/transform_elements.h"

namespace nsDedoZudazu::nsColladaLoader {

using namespace nsColladaParser;

void CLReferenceObject::setValue(const float*, int, int) {}

void CLReferenceVisualSceneObject::setValue(const float* values, int offset, int count) {
    // resolved is untyped, so this cast must name exactly the type that resolve stored: the
    // transform entry, not the element it returns.
    if (resolved != nullptr)
        static_cast<CLTransformEntry*>(resolved)->element->set(values, offset, count);
}

CPModifiableElement* CLReferenceVisualSceneObject::resolve(const std::wstring& sid) {
    auto* entry = node()->findTransform(sid);
    resolved = entry;
    return entry != nullptr ? entry->element : nullptr;
}

void CLReferenceCameraObject::setValue(const float* values, int offset, int count) {
    if (resolved != nullptr)
        static_cast<CPOpticNode*>(resolved)->set(values, offset, count);
}

CPModifiableElement* CLReferenceCameraObject::resolve(const std::wstring& sid) {
    // Cleared first, so that after a failed lookup setValue writes nothing instead of changing the
    // previous optic.
    resolved = nullptr;
    for (CPOpticNode* optic : cameraObject()->optics)
        if (optic->sid == sid) {
            resolved = optic;
            return optic;
        }
    return nullptr;
}

D3DXMATRIX* CLReferenceCameraObject::projection(D3DXMATRIX* out, float* xfovDegrees, float* znear,
                                                float* zfar) const {
    *xfovDegrees = 45.0f;
    *znear = 1.0f;
    *zfar = 1000.0f;
    // Where optics of one kind repeat, the last one wins; resolve, by contrast, takes the first
    // with a matching sid.
    for (const CPOpticNode* optic : cameraObject()->optics) {
        if (optic->kind == CPOpticNode::xfov)
            *xfovDegrees = optic->value;
        else if (optic->kind == CPOpticNode::znear)
            *znear = optic->value;
        else if (optic->kind == CPOpticNode::zfar)
            *zfar = optic->value;
    }
    return D3DXMatrixPerspectiveFovRH(out, *xfovDegrees * degreesToRadians, 16.0f / 9.0f, *znear, *zfar);
}

CPModifiableElement* CLReferenceMaterialObject::resolve(const std::wstring& sid) {
    resolved = nullptr;
    if (materialObject() == nullptr)
        return nullptr;
    CLParamBinding* binding = materialObject()->findParam(sid);
    resolved = binding;
    // A parameter that is not modifiable gives null here, although resolved still holds its
    // binding.
    return binding != nullptr ? dynamic_cast<CPModifiableElement*>(binding->parameter) : nullptr;
}

} // namespace nsDedoZudazu::nsColladaLoader
