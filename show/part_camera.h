#pragma once
// The camera every part derives from a camera node and a camera entry of one of its scenes: the view
// from the node's world matrix, the projection from the camera's optics at the display aspect.

#include "collada/scene.h"

#include <d3dx9math.h>

namespace VAREVOZAZ::EFFECT {

struct PartCamera {
    D3DXMATRIX view;
    D3DXMATRIX projection;
    D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};
    float fovDegrees = 45.0f;
    float zNear = 1.0f;
    float zFar = 1000.0f;
    float depthRange = 0.0f; // zFar − zNear: the clip distance of every draw

    PartCamera();
    // Takes what the scene has of the node and the camera; a missing one leaves its values as they were.
    void update(nsDedoZudazu::nsColladaLoader::CLScene& scene, const wchar_t* nodeId, const wchar_t* cameraId,
                float aspect);
    // The position as the four components the shaders receive; w is 1.
    D3DXVECTOR4 position4() const { return {position.x, position.y, position.z, 1.0f}; }
};

} // namespace VAREVOZAZ::EFFECT
