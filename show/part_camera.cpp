#include "part_camera.h"

namespace VAREVOZAZ::EFFECT {

using nsDedoZudazu::nsColladaLoader::CLNode;
using nsDedoZudazu::nsColladaLoader::CLReferenceCameraObject;
using nsDedoZudazu::nsColladaLoader::CLReferenceObject;
using nsDedoZudazu::nsColladaLoader::degreesToRadians;

PartCamera::PartCamera() {
    D3DXMatrixIdentity(&view);
    D3DXMatrixIdentity(&projection);
}

void updatePartCamera(nsDedoZudazu::nsColladaLoader::CLScene& scene, const wchar_t* nodeId,
                      const wchar_t* cameraId, float aspect, const D3DXVECTOR3& offset, PartCamera& camera) {
    const CLReferenceObject* node = scene.findEntry(nodeId);
    if (node != nullptr && node->kind == CLReferenceObject::visualSceneNode) {
        const D3DXMATRIX& w = static_cast<const CLNode*>(node->target)->world;
        D3DXMATRIX rotation = w;
        rotation._41 = rotation._42 = rotation._43 = 0.0f;
        rotation._14 = rotation._24 = rotation._34 = 0.0f;
        rotation._44 = 1.0f;
        camera.position = D3DXVECTOR3(w._41 + offset.x, w._42 + offset.y, w._43 + offset.z);
        D3DXMATRIX translation;
        D3DXMatrixTranslation(&translation, -camera.position.x, -camera.position.y, -camera.position.z);
        D3DXMatrixMultiply(&camera.view, &translation, &rotation);
    }
    const CLReferenceObject* entry = scene.findEntry(cameraId);
    if (entry != nullptr && entry->kind == CLReferenceObject::camera) {
        D3DXMATRIX unused;
        static_cast<const CLReferenceCameraObject*>(entry)->projection(&unused, &camera.fovDegrees,
                                                                       &camera.zNear, &camera.zFar);
        D3DXMatrixPerspectiveFovRH(&camera.projection, camera.fovDegrees * degreesToRadians, aspect,
                                   camera.zNear, camera.zFar);
        camera.depthRange = camera.zFar - camera.zNear;
    }
}

} // namespace VAREVOZAZ::EFFECT
