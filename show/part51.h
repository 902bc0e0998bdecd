#pragma once
// The shard-cube scene: a turning cube of shards and chrome spheres that reflect a flower of glowing
// ribbons, an environment cube captured around the ribbon every frame, a shadow map from a light
// camera, thirteen staggered ribbon copies, and a camera that shakes at the end.

#include "effect.h"
#include "part_camera.h"
#include "part_scene.h"

#include "collada/material_elements.h"
#include "effects/after_effect.h"
#include "effects/new2_particle_system.h"

#include <cstdint>
#include <memory>

namespace VAREVOZAZ::EFFECT {

class Part51 : public Effect {
public:
    Part51() = default;
    ~Part51() override;
    Part51(const Part51&) = delete;
    Part51& operator=(const Part51&) = delete;

    int init(int width, int height, float aspect, IDirect3DDevice9* device, float bpm) override;
    void update(FrameContext& context) override;
    void render(FrameContext& context) override;

    std::uint32_t framesRendered() const { return frameCounter; }
    const PartCamera& mainCamera() const { return camera; }
    nsDedoZudazu::nsColladaLoader::CLScene& sceneA() { return scene.scene; }

private:
    using CLNode = nsDedoZudazu::nsColladaLoader::CLNode;

    void takeCubeFaces();
    void bindMaterials();
    void writeParameters(float e);
    void updateCamera(float e);
    void renderCube(const FrameContext& context, float t);
    void renderShadow(const FrameContext& context, float t);
    void renderMain(const FrameContext& context, float e, float t);
    void renderParticles(const FrameContext& context);

    PartScene scene;           // "avaaja29.DAE.2.dae.2.dae"
    New2ParticleSystem sparks; // type 1, untextured
    New2ParticleSystem haze;   // type 0 with "transparency.png"
    AfterEffect occlusion;     // the frame's last pass

    // Shadow map and the light camera's values.
    IDirect3DTexture9* shadowTexture = nullptr; // Util's, not owned
    IDirect3DSurface9* shadowSurface = nullptr; // its level 0, owned reference
    IDirect3DSurface9* shadowDepth = nullptr;   // Util's, not owned
    std::unique_ptr<nsDedoZudazu::nsColladaParser::CPParameterMatrix> lightMatrix;   // "lightMatrix"
    std::unique_ptr<nsDedoZudazu::nsColladaParser::CPParameterFloat4> lightPosition; // "lightPosition"
    PartCamera light; // kept when "Camera02" is missing

    // Environment cube around the ribbon.
    IDirect3DCubeTexture9* cubeTexture = nullptr; // Util's, not owned
    IDirect3DSurface9* cubeFaces[6] = {};         // level-0 faces, owned references
    IDirect3DSurface9* cubeDepth = nullptr;       // Util's, not owned
    std::unique_ptr<nsDedoZudazu::nsColladaParser::CPParameterFloat4> cubePos; // "cubePos"

    std::unique_ptr<nsDedoZudazu::nsColladaParser::CPParameterFloat>
        objectId; // "objectid" of the ribbon material

    ScriptedValue pulseHandle; // "_7_-_Default"/"cc4"
    ScriptedValue rampHandle;  // "_7_-_Default"/"cc10"
    ScriptedValue discHandle;  // "kiekko"/"cc1"
    ScriptedValue h7;          // "mathaara"/"cc7"
    ScriptedValue h11;         // "mathaara"/"cd11"

    CLNode* ribbon = nullptr;      // "tetGenMesh04_cube_nauha1-node"
    CLNode* shardCube = nullptr;   // "tetGenMesh04_cube_1000-node"
    CLNode* shadowCasters[6] = {}; // the shard cube, the three spheres, the floor and the branches

    PartCamera camera;              // the main view, kept when a camera is missing
    std::uint32_t frameCounter = 0; // render calls since start: indexes the shake's random values
};

} // namespace VAREVOZAZ::EFFECT
