#pragma once
// The named entries of a scene: the nodes, cameras and materials that parts and animations find by
// their document ids.

#include <d3dx9math.h>

#include <cstdint>
#include <string>

namespace nsDedoZudazu::nsColladaParser {
class CPModifiableElement;
} // namespace nsDedoZudazu::nsColladaParser

namespace nsDedoZudazu::nsColladaLoader {

class CLNode;
class CLCamera;
class CLMaterial;
class CLEffect;

class CLReferenceObject {
public:
    enum Kind : std::int32_t { visualSceneNode = 0, camera = 1, material = 2 };
    CLReferenceObject(std::int32_t kind, std::wstring name, void* target)
        : kind(kind), name(std::move(name)), target(target) {}
    virtual ~CLReferenceObject() = default;

    // Writes into what the last resolve found, if anything.
    virtual void setValue(const float* values, int offset, int count);
    // The animatable element that sid names within the target, or null; remembered for setValue.
    virtual nsColladaParser::CPModifiableElement* resolve(const std::wstring& sid) = 0;

    std::int32_t kind;
    std::wstring name;        // the element's id
    void* target;             // CLNode*, CLCamera* or CLMaterial* by kind
    void* resolved = nullptr; // the sub-object the last resolve found
};

class CLReferenceVisualSceneObject : public CLReferenceObject {
public:
    CLReferenceVisualSceneObject(std::wstring name, CLNode* node)
        : CLReferenceObject(visualSceneNode, std::move(name), node) {}
    void setValue(const float* values, int offset, int count) override;
    nsColladaParser::CPModifiableElement* resolve(const std::wstring& sid) override;
    CLNode* node() const { return static_cast<CLNode*>(target); }
};

class CLReferenceCameraObject : public CLReferenceObject {
public:
    CLReferenceCameraObject(std::wstring name, CLCamera* cameraTarget)
        : CLReferenceObject(camera, std::move(name), cameraTarget) {}
    void setValue(const float* values, int offset, int count) override;
    nsColladaParser::CPModifiableElement* resolve(const std::wstring& sid) override;
    // The optics' current xfov, znear and zfar (45, 1 and 1000 without them) and the 16:9 projection.
    D3DXMATRIX* projection(D3DXMATRIX* out, float* xfovDegrees, float* znear, float* zfar) const;
    CLCamera* cameraObject() const { return static_cast<CLCamera*>(target); }
};

class CLReferenceMaterialObject : public CLReferenceObject {
public:
    CLReferenceMaterialObject(std::wstring name, CLMaterial* materialTarget, std::wstring effectUrl)
        : CLReferenceObject(material, std::move(name), materialTarget), effectUrl(std::move(effectUrl)) {}
    nsColladaParser::CPModifiableElement* resolve(const std::wstring& sid) override;
    CLMaterial* materialObject() const { return static_cast<CLMaterial*>(target); }

    std::wstring effectUrl;     // the instance_effect url without its first character
    CLEffect* effect = nullptr; // set by link
};

// Degrees to radians as the scene computes it: pi / 180 in single precision.
constexpr float degreesToRadians = 0.01745329238474369f;

} // namespace nsDedoZudazu::nsColladaLoader
