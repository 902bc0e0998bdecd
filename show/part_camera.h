#pragma once
// The camera a part views its scene through: a camera node for the view and a camera entry for the
// projection, with the values the occlusion pass and the cube faces need besides the matrices.

#include <d3dx9math.h>

#include <string>

namespace nsDedoZudazu::nsColladaLoader {
class CLNode;
class CLReferenceCameraObject;
class CLScene;
} // namespace nsDedoZudazu::nsColladaLoader

namespace VAREVOZAZ::EFFECT {

struct PartCamera {
    PartCamera();

    D3DXMATRIX view;
    D3DXMATRIX projection;
    D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};
    float fovDegrees = 45.0f; // the camera's xfov, used as the vertical field of view
    float zNear = 1.0f;
    float zFar = 1000.0f;
    float depthRange = 0.0f; // zFar − zNear: the clip distance of every draw

    // What the ids last asked for were found as: a script names the same camera frame after frame,
    // so the scene is searched again only when the ids change.
    struct Found {
        const nsDedoZudazu::nsColladaLoader::CLScene* scene = nullptr;
        std::wstring nodeId;
        std::wstring cameraId;
        nsDedoZudazu::nsColladaLoader::CLNode* node = nullptr;                        // null: not a node
        const nsDedoZudazu::nsColladaLoader::CLReferenceCameraObject* lens = nullptr; // null: no camera
    } found;
};

// Before a part without a camera of its own defaults looks its camera up: field of view 0, zNear
// 0.001, zFar 1000 and clip distance 1 stand when the scene lacks the camera entry; view, projection
// and position keep what the last camera found left, however many frames ago.
void resetLens(PartCamera& camera);

// The view from the node's world matrix and the projection of the camera for that aspect. What the
// scene does not hold keeps the values the camera had.
void updatePartCamera(nsDedoZudazu::nsColladaLoader::CLScene* scene, const wchar_t* nodeId,
                      const wchar_t* cameraId, float aspect, PartCamera& camera);

// The same with the eye moved by offset (a camera shake): the view becomes T(−(p + offset)) × R. A
// node the scene lacks leaves the view as it was, unshaken again.
void updatePartCamera(nsDedoZudazu::nsColladaLoader::CLScene* scene, const wchar_t* nodeId,
                      const wchar_t* cameraId, float aspect, const D3DXVECTOR3& offset, PartCamera& camera);

} // namespace VAREVOZAZ::EFFECT
