#pragma once
// The camera rule every part follows: a camera node of its scene gives the view and the eye, a camera
// entry the projection, its optics and the depth range the draws receive as clip distance.

#include <d3dx9math.h>

namespace nsDedoZudazu::nsColladaLoader {
class CLScene;
} // namespace nsDedoZudazu::nsColladaLoader

namespace VAREVOZAZ::EFFECT {

struct PartCamera {
    D3DXMATRIX view;       // T(−position) × R of the node's world
    D3DXMATRIX projection; // right-handed perspective, vertical field of view = the camera's xfov
    D3DXVECTOR3 position;  // the node's world position
    float fovDegrees;      // the camera's xfov as read from its optics
    float zNear;
    float zFar;
    float depthRange; // zFar − zNear: the clip distance of the draws
};

// Applies the node and the camera of these ids with the display aspect. What the scene lacks leaves the
// fields it would have set as they were.
void applyPartCamera(nsDedoZudazu::nsColladaLoader::CLScene& scene, const wchar_t* nodeId,
                     const wchar_t* cameraId, float aspect, PartCamera& camera);

} // namespace VAREVOZAZ::EFFECT
