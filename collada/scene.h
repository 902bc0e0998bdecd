#pragma once
// One COLLADA document's runtime scene: built from the element tree, linked, animated, looked up and
// drawn. Every object is allocated once and lives until the process ends; the element tree it points
// into must live as long.

#include "collada/animation.h"
#include "collada/scene_cameras.h"
#include "collada/scene_entries.h"
#include "collada/scene_geometry.h"
#include "collada/scene_materials.h"
#include "collada/scene_nodes.h"

#include <d3d9.h>
#include <d3dx9math.h>

#include <string>
#include <vector>

namespace nsDedoZudazu::nsColladaParser {
class ColladaParser;
class CPParameterNode;
class CPLibraryElement;
class CPNode;
} // namespace nsDedoZudazu::nsColladaParser

namespace nsDedoZudazu::nsColladaLoader {

class CLEffect;

class CLScene {
public:
    CLScene() = default;
    CLScene(const CLScene&) = delete;
    CLScene& operator=(const CLScene&) = delete;
    virtual ~CLScene() = default;

    // Builds the libraries of the parsed document in document order. Always 0.
    int build(const nsColladaParser::ColladaParser& parser);
    // Resolves the animations' targets, then binds each material entry to its effect. Always 1.
    int link();
    // Frees every object and Direct3D resource of the scene, for owners done with it (tools, tests); the
    // show's scenes live until the process ends.
    void release();
    // Evaluates every animation at time. Always 1.
    int animate(float time, float ignored);

    CLReferenceObject* findEntry(const std::wstring& id) const;
    void* findObject(const wchar_t* id) const;
    nsColladaParser::CPParameterNode* findMaterialParam(const wchar_t* materialId,
                                                        const wchar_t* paramName) const;
    int setNodeDeclaration(const wchar_t* nodeId, IDirect3DVertexDeclaration9* declaration);
    int setNodeDrawMode(const wchar_t* nodeId, int mode);
    int addNodeParam(const wchar_t* nodeId, const wchar_t* paramName,
                     nsColladaParser::CPParameterNode* value);
    void updateTransforms();
    int draw(float time, float ignored, D3DXMATRIX projection, D3DXMATRIX view, D3DXVECTOR4 cameraPosition,
             const float* clipDistance, D3DXVECTOR4 controlVector, int techniqueIndex);
    int draw(float time, float ignored, D3DXMATRIX projection, D3DXMATRIX view, D3DXVECTOR4 cameraPosition,
             const float* clipDistance, int techniqueIndex);

    std::vector<CLGeometryEntry*> geometries;
    std::vector<CLReferenceObject*> entries;
    std::vector<CLAnimation*> animations;
    std::vector<CLEffect*> effects;
    std::vector<CLGeometryEntry*> rawData;
    CLNode* root = nullptr;

private:
    void buildGeometries(const nsColladaParser::CPLibraryElement& library);
    void buildVisualScenes(const nsColladaParser::CPLibraryElement& library);
    void buildNode(const nsColladaParser::CPNode& element, CLNode& parent);
    void buildInstances(const nsColladaParser::CPNode& element, CLNode& node);
    void buildAnimations(const nsColladaParser::CPLibraryElement& library);
    void buildCameras(const nsColladaParser::CPLibraryElement& library);
    void buildMaterials(const nsColladaParser::CPLibraryElement& library);
    void buildEffects(const nsColladaParser::CPLibraryElement& library);
    CLGeometryEntry* findGeometry(const std::wstring& id) const;
    // The entry of that id when it is of that kind, else null.
    CLReferenceObject* findEntryOfKind(const wchar_t* id, std::int32_t kind) const;
};

// Hides the node from the scene's own draw, for parts that draw it themselves; null without the entry.
CLNode* detachNode(CLScene* scene, const wchar_t* nodeId);
// The view and position of the node's stored world, and the projection and depth range of the camera
// for that aspect; what is not found is left unchanged. Always 1.
int sceneCameraMatrices(CLScene* scene, const wchar_t* nodeId, const wchar_t* cameraId, float aspect,
                        D3DXMATRIX* view, D3DXMATRIX* projection, D3DXVECTOR3* position, float* depthRange);
// The same from a node and a camera entry found before; a null one leaves its values unchanged.
void cameraMatrices(const CLNode* node, const CLReferenceCameraObject* camera, float aspect, D3DXMATRIX* view,
                    D3DXMATRIX* projection, D3DXVECTOR3* position, float* depthRange);
// The first texture binding of that name on the material, for parts that replace its texture.
CLParamBinding* findTextureBinding(CLMaterial* material, const std::wstring& name);

} // namespace nsDedoZudazu::nsColladaLoader
