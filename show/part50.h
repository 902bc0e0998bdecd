#pragma once
// The closing part: the main scene with its scripted cameras and materials, and a 65 × 65 grid of a
// box and a six-piece tetrahedral cube drawn by instancing, shadowed from the scene's light camera.

#include "effect.h"
#include "new_cube_system.h"
#include "part50_handles.h"
#include "part_camera.h"
#include "part_scene.h"

#include "collada/material_elements.h"
#include "effects/after_effect.h"
#include "effects/new2_particle_system.h"

#include <memory>

namespace VAREVOZAZ::EFFECT {

class Part50 : public Effect {
public:
    static constexpr int lineCount = 5;
    static constexpr int tetPieceCount = 6;

    Part50() = default;
    Part50(const Part50&) = delete;
    Part50& operator=(const Part50&) = delete;
    ~Part50() override;

    int init(int width, int height, float aspect, IDirect3DDevice9* device, float bpm) override;
    void update(FrameContext& context) override;
    void render(FrameContext& context) override;

    nsDedoZudazu::nsColladaLoader::CLScene* mainScene() { return &scenes[0].scene; }
    const PartCamera& mainCamera() const { return camera; }
    const PartCamera& lightCameraValues() const { return lightCamera; }
    const NewCubeSystem& cubeSystem() const { return cubes; }
    const New2ParticleSystem& particleSystem() const { return particles; }

private:
    using Param = nsDedoZudazu::nsColladaParser::CPParameterFloat;

    void installInstancing();
    void bindShadowReceiver();
    void renderShadowPass(float e, float t, float gridTime);
    void drawShadowCasters(float e, float t, float gridTime);
    void renderParticles(FrameContext& context);
    void drawGrid(nsDedoZudazu::nsColladaLoader::CLNode* const* nodes, int nodeCount,
                  const D3DXMATRIX& projection, const D3DXMATRIX& view, const D3DXVECTOR4& position,
                  const float* clipDistance, int technique, float z, float gridTime);

    PartScene scenes[3]; // main scene, "box2.DAE", "tetcube_hand.DAE"
    New2ParticleSystem particles;
    bool particlesReady = false; // a system whose init failed is never drawn
    AfterEffect occlusion;
    NewCubeSystem cubes;
    nsDedoZudazu::nsColladaLoader::CLNode* boxNode = nullptr;
    nsDedoZudazu::nsColladaLoader::CLNode* tetNodes[tetPieceCount] = {};
    std::unique_ptr<Param> objectIds[lineCount]; // "objectid" of "Line05-node" … "Line09-node"
    Part50Handles handles;                       // the scripted values; any may be absent
    IDirect3DTexture9* shadowMap = nullptr;      // Util's, not owned
    IDirect3DSurface9* shadowSurface = nullptr;  // its top level, one reference held
    IDirect3DSurface9* shadowDepth = nullptr;    // Util's, not owned
    std::unique_ptr<nsDedoZudazu::nsColladaParser::CPParameterMatrix> lightMatrix;   // "lightMatrix"
    std::unique_ptr<nsDedoZudazu::nsColladaParser::CPParameterFloat4> lightPosition; // "lightPosition"
    nsDedoZudazu::nsColladaLoader::CLNode* textBar = nullptr;                        // "tekstipalkki-node"
    nsDedoZudazu::nsColladaLoader::CLNode* slide1 = nullptr;                         // "liru1-node"
    nsDedoZudazu::nsColladaLoader::CLNode* slide2 = nullptr;                         // "lirur2-node"
    nsDedoZudazu::nsColladaLoader::CLNode* casters[2] = {}; // "Group02-node", "tuppo-node" of the main scene
    PartCamera camera;                                      // kept when a camera is missing
    PartCamera lightCamera; // its projection is kept when "Camera02-camera" is missing
};

} // namespace VAREVOZAZ::EFFECT
