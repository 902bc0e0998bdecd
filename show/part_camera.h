#pragma once
// The view and projection a part takes from a camera node and a camera entry of its scene.

#include <d3dx9math.h>

namespace nsDedoZudazu::nsColladaLoader {
class CLScene;
} // namespace nsDedoZudazu::nsColladaLoader

namespace VAREVOZAZ::EFFECT {

// What a part keeps of its camera. A lookup that finds nothing leaves the fields as they were.
struct PartCamera {
    D3DXMATRIX view;
    D3DXMATRIX projection;
    D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};
    float fovDeg = 0.0f; // the camera's xfov in degrees, used as the vertical field of view
    float zNear = 0.0f;
    float zFar = 0.0f;
    float depthRange = 0.0f; // zFar − zNear: the clip distance of every draw
};

// View and position from the node's stored world matrix, projection from the camera entry's optics at
// that aspect.
void applyPartCamera(nsDedoZudazu::nsColladaLoader::CLScene& scene, const wchar_t* nodeId,
                     const wchar_t* cameraId, float aspect, PartCamera& camera);

} // namespace VAREVOZAZ::EFFECT
