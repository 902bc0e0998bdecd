#pragma once
// The bird scene: an animated main scene seen through one camera, reflecting an environment cube
// captured around its ball every frame, thirteen light groups of a second scene pulsing to the drums,
// two particle clouds, from the middle on an overlay of beat-driven bars, and the occlusion pass.

#include "effect.h"
#include "part53_script.h"
#include "part_camera.h"
#include "part_scene.h"

#include "collada/material_elements.h"
#include "effects/after_effect.h"
#include "effects/new2_particle_system.h"

#include <memory>

namespace VAREVOZAZ::EFFECT {

class Part53 : public Effect {
public:
    Part53() = default;
    ~Part53() override;
    Part53(const Part53&) = delete;
    Part53& operator=(const Part53&) = delete;

    int init(int width, int height, float aspect, IDirect3DDevice9* device, float bpm) override;
    void update(FrameContext& context) override;
    void render(FrameContext& context) override;

    // The two documents, where the script's values can be read back.
    nsDedoZudazu::nsColladaLoader::CLScene& mainScene() { return sceneA.scene; }
    nsDedoZudazu::nsColladaLoader::CLScene& lightScene() { return sceneB.scene; }

private:
    bool takeUtilTargets();
    void bindFrameTargets(const FrameContext& context);
    void bindMaterials();
    void findHandles();
    void writeOtusValues(float e);
    void renderEnvironmentCube(FrameContext& context, nsDedoZudazu::nsColladaLoader::CLNode& ball,
                               const D3DXVECTOR3& centre, float t);
    void drawLightGroups(FrameContext& context, float e, float t);
    void drawParticles(FrameContext& context);
    void drawOverlay(FrameContext& context, float e, float t);

    PartScene sceneA; // "otus18.DAE.2.dae.2.dae": animated
    PartScene sceneB; // "otus17_pinta.DAE": the light groups

    New2ParticleSystem dust;  // type 1, no texture of its own
    New2ParticleSystem motes; // type 0, "transparency.png"
    AfterEffect occlusion;

    IDirect3DSurface9* shadowSurface = nullptr;  // referenced
    IDirect3DTexture9* reflection = nullptr;     // Util's colourTarget1024, bound as "ReflTexture"
    IDirect3DCubeTexture9* cube = nullptr;       // Util's environment cube, bound as "CubeTexture"
    IDirect3DSurface9* cubeFaceSurfaces[6] = {}; // level 0 of each face, referenced
    IDirect3DSurface9* cubeDepth = nullptr;      // Util's 512 depth-stencil surface

    std::unique_ptr<nsDedoZudazu::nsColladaParser::CPParameterFloat4> cubeProjection; // "cubeProjPos"
    std::unique_ptr<nsDedoZudazu::nsColladaParser::CPParameterFloat4> glow;           // "glowPos"
    std::unique_ptr<nsDedoZudazu::nsColladaParser::CPParameterFloat> beatValue;       // "beatvalue"

    ScriptedValue otusCd7; // "otusmat" handles
    ScriptedValue otusCd9;
    ScriptedValue katkoCd7; // "otusmatkatko" handles
    ScriptedValue katkoCd9;
    ScriptedValue katkoCd11;
    ScriptedValue katkoCd10;
    ScriptedValue explColor; // "_0_-_Default"/"explcolor" of scene B: four floats

    nsDedoZudazu::nsColladaLoader::CLNode* ball = nullptr; // "tennis-node" of scene A: the cube's centre
    nsDedoZudazu::nsColladaLoader::CLNode* lightGroups[part53::lightGroupCount] = {};
    int overlayEffect = -1; // "eff_overlay.fx"
    PartCamera camera;      // kept when the scene has no camera
};

} // namespace VAREVOZAZ::EFFECT
