#pragma once
// How every part turns a camera of its scene into view and projection: the view from the camera
// node's world matrix, the projection from the camera entry's optics for the part's aspect.

#include <d3dx9math.h>

namespace nsDedoZudazu::nsColladaLoader {
class CLScene;
} // namespace nsDedoZudazu::nsColladaLoader

namespace VAREVOZAZ::EFFECT {

struct PartCamera {
    D3DXMATRIX view{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    D3DXMATRIX projection{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    D3DXVECTOR4 position{0.0f, 0.0f, 0.0f, 1.0f}; // w is always 1
    float fovDegrees = 45.0f;                     // the optics' xfov, used as the vertical field
    float zNear = 1.0f;
    float zFar = 1000.0f;
    float depthRange = 999.0f; // zFar − zNear: the clip distance of every draw
};

// Updates camera from the node and camera entries of scene; what is not found keeps its value.
void applyPartCamera(nsDedoZudazu::nsColladaLoader::CLScene* scene, const wchar_t* nodeId,
                     const wchar_t* cameraId, float aspect, PartCamera& camera);

} // namespace VAREVOZAZ::EFFECT
