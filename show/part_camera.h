#pragma once
// The camera every part derives from a camera node and a camera entry of one of its scenes: the view
// from the node's world matrix, the projection from the camera's optics and the caller's aspect.

#include "collada/scene.h"

#include <d3dx9math.h>

namespace VAREVOZAZ::EFFECT {

struct PartCamera {
    D3DXMATRIX view;
    D3DXMATRIX projection;
    D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};
    float depthRange = 0.0f; // zFar − zNear: the clip distance of every draw
    float fovDegrees = 45.0f;
    float zNear = 1.0f;
    float zFar = 1000.0f;
    PartCamera();
};

// View = T(−p) × R with R the node world's 3 × 3 block and p its position plus offset (a camera
// shake; zero for the plain rule); projection = right-handed perspective of the camera's xfov used as
// the vertical field. Whatever is not found keeps its previous value.
void updatePartCamera(nsDedoZudazu::nsColladaLoader::CLScene& scene, const wchar_t* nodeId,
                      const wchar_t* cameraId, float aspect, const D3DXVECTOR3& offset, PartCamera& camera);

} // namespace VAREVOZAZ::EFFECT
