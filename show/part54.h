#pragma once
// The corner hall: an animated main scene, the paint of a second scene on six boxes reflecting an
// environment cube captured around a rotor that turns in eased steps, and materials flashing in an
// eight-beat rhythm.

#include "effect.h"
#include "part_camera.h"
#include "part_scene.h"

#include "collada/material_elements.h"
#include "effects/after_effect.h"
#include "effects/new2_particle_system.h"

#include <array>
#include <memory>

namespace VAREVOZAZ::EFFECT {

class Part54 : public Effect {
public:
    Part54() = default;
    Part54(const Part54&) = delete;
    Part54& operator=(const Part54&) = delete;
    ~Part54() override;

    int init(int width, int height, float aspect, IDirect3DDevice9* device, float bpm) override;
    void update(FrameContext& context) override;
    void render(FrameContext& context) override;

    // The two documents, where the script's values can be read back.
    nsDedoZudazu::nsColladaLoader::CLScene& hallScene() { return sceneA.scene; }
    nsDedoZudazu::nsColladaLoader::CLScene& paintScene() { return sceneB.scene; }
    const PartCamera& viewCamera() const { return camera; }

private:
    // The material parameters the script writes; any may be absent.
    struct Handles {
        ScriptedValue tintCc1;                 // "_0_-_Default"/"cc1"
        ScriptedValue defaultCc7;              // "_1_-_Default1"/"cc7"
        ScriptedValue insideCc7;               // "otusmatinside"/"cc7"
        ScriptedValue defaultCc8;              // "_1_-_Default1"/"cc8"
        ScriptedValue growCc1;                 // "_5_-_Default"/"cc1"
        ScriptedValue growMax;                 // "_5_-_Default"/"growmax"
        ScriptedValue defaultHi1;              // "_1_-_Default1"/"hi1"
        ScriptedValue defaultHi2;              // "_1_-_Default1"/"hi2"
        std::array<ScriptedValue, 6> rhythm{}; // "juustomusta1…6"/"negvalue"
    };

    void lookUpHandles();
    void bindPaintHolders();
    void writeMaterialValues(const FrameContext& context, float e);
    void renderCubeFaces(FrameContext& context, float t, const D3DXVECTOR3& centre);
    void drawPaintCopies(const FrameContext& context, float t, const D3DXVECTOR4& eye);
    void drawParticles(const FrameContext& context, const D3DXVECTOR4& eye);

    PartScene sceneA;                                     // "kulmat17.DAE.2.dae.2.dae": the hall
    PartScene sceneB;                                     // "kulmat2_pinta.DAE": only its paint is drawn
    New2ParticleSystem dust;                              // type 1, untextured
    New2ParticleSystem flakes;                            // type 0, "transparency.png"
    AfterEffect occlusion;                                // closes every frame into frame target 0
    IDirect3DCubeTexture9* cubeTexture = nullptr;         // Util's environment cube, not owned
    std::array<IDirect3DSurface9*, 6> cubeFaceSurfaces{}; // its level-0 faces, one reference each
    IDirect3DSurface9* cubeDepth = nullptr;               // Util's 512 depth-stencil, not owned
    std::unique_ptr<nsDedoZudazu::nsColladaParser::CPParameterFloat4> glowHolder; // "glowPos" of "pintamat"
    std::unique_ptr<nsDedoZudazu::nsColladaParser::CPParameterFloat> sizeHolder;  // "koko" of "pintamat"
    nsDedoZudazu::nsColladaLoader::CLNode* paint = nullptr;                       // "pinta-node" of scene B
    std::array<nsDedoZudazu::nsColladaLoader::CLNode*, 6> boxes{}; // "Box01…06-node" of scene A
    nsDedoZudazu::nsColladaLoader::CLNode* rotor = nullptr;        // the node of "Dummy01-node"
    Handles handles;
    PartCamera camera; // view, projection and position persist when a camera node is missing
};

} // namespace VAREVOZAZ::EFFECT
