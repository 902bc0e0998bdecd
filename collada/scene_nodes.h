#pragma once
// The node tree of a scene: transforms composed into local and world matrices, geometry and camera
// instances, and drawing with the material's effect.

#include <d3dx9math.h>

#include <cstdint>
#include <string>
#include <vector>

namespace nsDedoZudazu::nsColladaParser {
class CPTransformationElement;
} // namespace nsDedoZudazu::nsColladaParser

namespace nsDedoZudazu::nsColladaLoader {

class CLGeometry;
class CLCamera;
class CLReferenceMaterialObject;

struct CLTransformEntry {
    std::wstring sid;
    D3DXMATRIX matrix; // identity at creation; recomputed by localMatrix
    nsColladaParser::CPTransformationElement* element = nullptr;
};

class CLInstanceNode {
public:
    enum Kind : std::int32_t { geometry = 0, camera = 1 };
    CLInstanceNode(std::int32_t kind, void* target) : kind(kind), target(target) {}
    virtual ~CLInstanceNode() = default;

    std::int32_t kind;
    void* target; // CLGeometry* (kind 0) or CLCamera* (kind 1)
};

class CLInstanceGeometry : public CLInstanceNode {
public:
    explicit CLInstanceGeometry(CLGeometry* target) : CLInstanceNode(geometry, target) {}
    CLGeometry* geometryTarget() const { return static_cast<CLGeometry*>(target); }
};

class CLInstanceCamera : public CLInstanceNode {
public:
    explicit CLInstanceCamera(CLCamera* target) : CLInstanceNode(camera, target) {}
};

struct CLDrawParams {
    float time = 0.0f;
    D3DXMATRIX world;
    D3DXMATRIX projection;
    D3DXMATRIX view;
    D3DXVECTOR4 cameraPosition;
    const float* clipDistance = nullptr;
    std::int32_t techniqueIndex = 0;
    D3DXVECTOR4 controlVector;
};

class CLNode {
public:
    CLNode();
    virtual ~CLNode() = default;

    // Appends an entry with the element's sid and an identity matrix. Always 1.
    int addTransform(nsColladaParser::CPTransformationElement* element);
    CLTransformEntry* findTransform(const std::wstring& sid) const;
    // The composition of the transforms' current values (the last one in the document applies first).
    D3DXMATRIX* localMatrix(D3DXMATRIX* out);
    void updateWorld(D3DXMATRIX parentWorld);
    // From now on the local matrix is exactly m. Always 1.
    int setMatrix(D3DXMATRIX m);
    int drawTree(CLDrawParams params);
    int draw(float time, D3DXMATRIX world, D3DXMATRIX projection, D3DXMATRIX view, D3DXVECTOR4 cameraPosition,
             const float* clipDistance, int techniqueIndex);

    D3DXMATRIX world;
    std::vector<CLNode*> children;
    std::vector<CLTransformEntry*> transforms; // document order
    std::vector<CLInstanceNode*> instances;
    CLReferenceMaterialObject* materialEntry = nullptr; // null when the node draws nothing
    std::int32_t drawMode = 1; // 1: drawn by its parent's drawTree; 0: a part draws it

private:
    void drawInstances(const CLDrawParams& params);
};

} // namespace nsDedoZudazu::nsColladaLoader
