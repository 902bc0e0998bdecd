#pragma once
// Which camera a part's script picks at a beat: the node the view comes from and the camera entry of
// the projection, both ids in the part's scene (null where the script shows none).

namespace VAREVOZAZ::EFFECT {

struct CameraIds {
    const wchar_t* node;
    const wchar_t* camera;
};

} // namespace VAREVOZAZ::EFFECT
