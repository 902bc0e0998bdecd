#include "part_camera.h"

#include "collada/scene.h"

namespace VAREVOZAZ::EFFECT {

using nsDedoZudazu::nsColladaLoader::CLReferenceCameraObject;
using nsDedoZudazu::nsColladaLoader::CLReferenceObject;

PartCamera::PartCamera() {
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
    sceneCameraMatrices(scene, nodeId, cameraId, aspect, &camera.view, &camera.projection, &camera.position,
                        &camera.depthRange);
    CLReferenceObject* entry = scene->findEntry(cameraId);
    if (entry == nullptr || entry->kind != CLReferenceObject::camera)
        return;
    D3DXMATRIX unused;
    static_cast<CLReferenceCameraObject*>(entry)->projection(&unused, &camera.fovDegrees, &camera.zNear,
                                                             &camera.zFar);
}

void updatePartCamera(nsDedoZudazu::nsColladaLoader::CLScene* scene, const wchar_t* nodeId,
                      const wchar_t* cameraId, float aspect, const D3DXVECTOR3& offset, PartCamera& camera) {
    updatePartCamera(scene, nodeId, cameraId, aspect, camera);
    const CLReferenceObject* node = scene->findEntry(nodeId);
    if (node == nullptr || node->kind != CLReferenceObject::visualSceneNode)
        return;
    // Translations commute: T(−(p + offset)) × R = T(−offset) × T(−p) × R.
    D3DXMATRIX shake;
    D3DXMatrixTranslation(&shake, -offset.x, -offset.y, -offset.z);
    D3DXMatrixMultiply(&camera.view, &shake, &camera.view);
    camera.position += offset;
}

} // namespace VAREVOZAZ::EFFECT
