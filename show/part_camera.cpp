/*
 * Looks up a camera node and lens by id, caches them in the PartCamera and derives the view,
 * projection and lens values from them on each call. The offset overload runs the plain one first
 * and then shifts its result.
 */
#include "part_camera.h"

#include "collada/scene.h"

namespace VAREVOZAZ::EFFECT {

using nsDedoZudazu::nsColladaLoader::CLNode;
using nsDedoZudazu::nsColladaLoader::CLReferenceCameraObject;
using nsDedoZudazu::nsColladaLoader::CLReferenceObject;
using nsDedoZudazu::nsColladaLoader::CLScene;

namespace {

void find(const CLScene* scene, const wchar_t* nodeId, const wchar_t* cameraId, PartCamera::Found& found) {
    // The ids are compared by content and must not be null. A failed search is cached too, so null
    // results are kept until the scene pointer or an id changes.
    if (found.scene == scene && found.nodeId == nodeId && found.cameraId == cameraId)
        return;
    found.scene = scene;
    found.nodeId = nodeId;
    found.cameraId = cameraId;
    const CLReferenceObject* node = scene->findEntry(nodeId);
    found.node = node != nullptr && node->kind == CLReferenceObject::visualSceneNode
                     ? static_cast<CLNode*>(node->target)
                     : nullptr;
    const CLReferenceObject* lens = scene->findEntry(cameraId);
    found.lens = lens != nullptr && lens->kind == CLReferenceObject::camera
                     ? static_cast<const CLReferenceCameraObject*>(lens)
                     : nullptr;
}

} // namespace

PartCamera::PartCamera() {
    // D3DXMATRIX leaves its elements unset by default, and the matrices may be used before any
    // camera is found.
    D3DXMatrixIdentity(&view);
    D3DXMatrixIdentity(&projection);
}

void resetLens(PartCamera& camera) {
    camera.fovDegrees = 0.0f;
    camera.zNear = 0.001f;
    camera.zFar = 1000.0f;
    camera.depthRange = 1.0f;
}

void updatePartCamera(nsDedoZudazu::nsColladaLoader::CLScene* scene, const wchar_t* nodeId,
                      const wchar_t* cameraId, float aspect, PartCamera& camera) {
    find(scene, nodeId, cameraId, camera.found);
    cameraMatrices(camera.found.node, camera.found.lens, aspect, &camera.view, &camera.projection,
                   &camera.position, &camera.depthRange);
    if (camera.found.lens == nullptr)
        return;
    // Only the field of view and the clip planes are wanted here; the projection for this aspect
    // is the one cameraMatrices handles.
    D3DXMATRIX unused;
    camera.found.lens->projection(&unused, &camera.fovDegrees, &camera.zNear, &camera.zFar);
}

void updatePartCamera(nsDedoZudazu::nsColladaLoader::CLScene* scene, const wchar_t* nodeId,
                      const wchar_t* cameraId, float aspect, const D3DXVECTOR3& offset, PartCamera& camera) {
    updatePartCamera(scene, nodeId, cameraId, aspect, camera);
    // Without a node the view was not rebuilt, so shifting it again would add up frame after
    // frame.
    if (camera.found.node == nullptr)
        return;
    // Translations commute: T(−(p + offset)) × R = T(−offset) × T(−p) × R.
    D3DXMATRIX shake;
    D3DXMatrixTranslation(&shake, -offset.x, -offset.y, -offset.z);
    D3DXMatrixMultiply(&camera.view, &shake, &camera.view);
    // Keeps the eye position in step with the shifted view.
    camera.position += offset;
}

} // namespace VAREVOZAZ::EFFECT
