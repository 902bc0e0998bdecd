#pragma once
// The corridor: a ball bounces down a corridor of lit panels while a lifting ring draws a cluster of
// tubes out of the floor; the camera cuts at beats 16 and 32 and the animation time is warped around
// beat 32 and in the late flashes.

#include "effect.h"
#include "part_camera.h"
#include "part_scene.h"

#include "collada/material_elements.h"
#include "effects/after_effect.h"
#include "effects/new2_particle_system.h"

#include <memory>

namespace VAREVOZAZ::EFFECT {

class Part52 : public Effect {
public:
    Part52() = default;
    ~Part52() override;
    Part52(const Part52&) = delete;
    Part52& operator=(const Part52&) = delete;

    int init(int width, int height, float aspect, IDirect3DDevice9* device, float bpm) override;
    void update(FrameContext& context) override;
    void render(FrameContext& context) override;

    // For inspection: the corridor scene, the panel scene and the values the script last wrote.
    nsDedoZudazu::nsColladaLoader::CLScene& corridor() { return sceneA.scene; }
    nsDedoZudazu::nsColladaLoader::CLScene& panels() { return sceneB.scene; }
    const PartCamera& camera() const { return view; }
    float animationSeconds() const { return animationTime; }

private:
    using FloatHolder = nsDedoZudazu::nsColladaParser::CPParameterFloat;
    using Float4Holder = nsDedoZudazu::nsColladaParser::CPParameterFloat4;
    using CLNode = nsDedoZudazu::nsColladaLoader::CLNode;

    void bindHolders();
    void writeLiftScript(float e, float t, D3DXMATRIX& dustBase);
    void drawParticles(const FrameContext& context, float e, const D3DXVECTOR3& ballAt, D3DXMATRIX dustBase);

    PartScene sceneA;                             // "corridor16.DAE.2.dae.2.dae": animated
    PartScene sceneB;                             // "corridor9_p.DAE": never animated
    New2ParticleSystem dust;                      // type 1: motes over the floor beside the tubes
    New2ParticleSystem haze;                      // type 0 with "transparency.png": round the ball
    AfterEffect occlusion;                        // the part's last pass, into frame target 0
    std::unique_ptr<Float4Holder> cubeProjection; // "cubeProjPos" of "_8_-_Default" (scene A)
    std::unique_ptr<Float4Holder> glow;           // "glowPos" of "_1_-_Default" (scene B)
    std::unique_ptr<Float4Holder> cut;            // "cutplane" of "tennismat" (scene A)
    std::unique_ptr<FloatHolder> beat;            // "beat" of "_1_-_Default" (scene B)
    ScriptedValue spin;                           // "tennismat"/"cc7"
    ScriptedValue tubeFill;                       // "tennismat"/"cd7"
    CLNode* ball = nullptr;                       // "tennis-node" of scene A
    CLNode* lift = nullptr;                       // "nostotuubit-node" of scene A
    IDirect3DSurface9* shadowSurface = nullptr;   // top level of the shared shadow map, referenced
    IDirect3DCubeTexture9* environment = nullptr; // the shared environment cube, as last rendered
    PartCamera view;                              // kept when a camera is missing
    float animationTime = 0.0f;                   // the warped time of the last update
};

} // namespace VAREVOZAZ::EFFECT
