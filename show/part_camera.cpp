#include "part_camera.h"

namespace VAREVOZAZ::EFFECT {

using nsDedoZudazu::nsColladaLoader::CLReferenceCameraObject;
using nsDedoZudazu::nsColladaLoader::CLReferenceObject;

PartCamera::PartCamera() {
    D3DXMatrixIdentity(&view);
    D3DXMatrixIdentity(&projection);
}

void PartCamera::update(nsDedoZudazu::nsColladaLoader::CLScene& scene, const wchar_t* nodeId,
                        const wchar_t* cameraId, float aspect) {
    sceneCameraMatrices(&scene, nodeId, cameraId, aspect, &view, &projection, &position, &depthRange);
    CLReferenceObject* camera = scene.findEntry(cameraId);
    if (camera == nullptr || camera->kind != CLReferenceObject::camera)
        return;
    D3DXMATRIX unused;
    static_cast<CLReferenceCameraObject*>(camera)->projection(&unused, &fovDegrees, &zNear, &zFar);
}

} // namespace VAREVOZAZ::EFFECT
