#include "part_camera.h"

#include "collada/scene.h"

namespace VAREVOZAZ::EFFECT {

using namespace nsDedoZudazu::nsColladaLoader;

void applyPartCamera(CLScene* scene, const wchar_t* nodeId, const wchar_t* cameraId, float aspect,
                     PartCamera& camera) {
    D3DXVECTOR3 position(camera.position.x, camera.position.y, camera.position.z);
    sceneCameraMatrices(scene, nodeId, cameraId, aspect, &camera.view, &camera.projection, &position,
                        &camera.depthRange);
    camera.position = D3DXVECTOR4(position.x, position.y, position.z, 1.0f);
    CLReferenceObject* entry = scene->findEntry(cameraId);
    if (entry == nullptr || entry->kind != CLReferenceObject::camera)
        return;
    D3DXMATRIX unused;
    static_cast<CLReferenceCameraObject*>(entry)->projection(&unused, &camera.fovDegrees, &camera.zNear,
                                                             &camera.zFar);
}

} // namespace VAREVOZAZ::EFFECT
