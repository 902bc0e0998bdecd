#pragma once
// The corner hall: an animated main scene, the paint of a second scene on six boxes reflecting an
// environment cube captured around a rotor that turns in eased steps, and materials flashing in an
// eight-beat rhythm.

#include "effect.h"
#include "part_camera.h"

#include "collada/colladaparser.h"
#include "collada/scene.h"
#include "effects/after_effect.h"
#include "effects/new2_particle_system.h"

#include <array>

namespace nsDedoZudazu::nsColladaParser {
class CPParameterFloat;
class CPParameterFloat4;
} // namespace nsDedoZudazu::nsColladaParser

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
    nsDedoZudazu::nsColladaLoader::CLScene& hallScene() { return sceneA; }
    nsDedoZudazu::nsColladaLoader::CLScene& paintScene() { return sceneB; }

private:
    // The material parameters the script writes; any may be absent.
    using FloatParam = nsDedoZudazu::nsColladaParser::CPParameterFloat;
    struct Handles {
        FloatParam* tintCc1 = nullptr;       // "_0_-_Default"/"cc1"
        FloatParam* defaultCc7 = nullptr;    // "_1_-_Default1"/"cc7"
        FloatParam* insideCc7 = nullptr;     // "otusmatinside"/"cc7"
        FloatParam* defaultCc8 = nullptr;    // "_1_-_Default1"/"cc8"
        FloatParam* growCc1 = nullptr;       // "_5_-_Default"/"cc1"
        FloatParam* growMax = nullptr;       // "_5_-_Default"/"growmax"
        FloatParam* defaultHi1 = nullptr;    // "_1_-_Default1"/"hi1"
        FloatParam* defaultHi2 = nullptr;    // "_1_-_Default1"/"hi2"
        std::array<FloatParam*, 6> rhythm{}; // "juustomusta1…6"/"negvalue"
    };

    void createParticles();
    void lookUpHandles();
    void bindPaintHolders();
    void writeMaterialValues(const FrameContext& context, float e);
    void renderCubeFaces(FrameContext& context, float t, const D3DXVECTOR3& centre);
    void drawPaintCopies(const FrameContext& context, float t, const D3DXVECTOR4& eye);
    void drawParticles(const FrameContext& context, const D3DXVECTOR4& eye);

    nsDedoZudazu::nsColladaParser::ColladaParser parserA;
    nsDedoZudazu::nsColladaLoader::CLScene sceneA; // "kulmat17.DAE.2.dae.2.dae": the hall
    nsDedoZudazu::nsColladaParser::ColladaParser parserB;
    nsDedoZudazu::nsColladaLoader::CLScene sceneB;        // "kulmat2_pinta.DAE": only its paint is drawn
    New2ParticleSystem dust;                              // type 1, untextured
    New2ParticleSystem flakes;                            // type 0, "transparency.png"
    AfterEffect occlusion;                                // closes every frame into frame target 0
    IDirect3DCubeTexture9* cubeTexture = nullptr;         // Util's environment cube, not owned
    std::array<IDirect3DSurface9*, 6> cubeFaceSurfaces{}; // its level-0 faces, one reference each
    IDirect3DSurface9* cubeDepth = nullptr;               // Util's 512 depth-stencil, not owned
    nsDedoZudazu::nsColladaParser::CPParameterFloat4* glowHolder = nullptr;        // "glowPos" of "pintamat"
    nsDedoZudazu::nsColladaParser::CPParameterFloat* sizeHolder = nullptr;         // "koko" of "pintamat"
    nsDedoZudazu::nsColladaLoader::CLReferenceObject* paintEntry = nullptr;        // "pinta-node" of scene B
    std::array<nsDedoZudazu::nsColladaLoader::CLReferenceObject*, 6> boxEntries{}; // "Box01…06-node"
    nsDedoZudazu::nsColladaLoader::CLNode* rotor = nullptr; // the node of "Dummy01-node"
    Handles handles;
    PartCamera camera; // view, projection and position persist when a camera node is missing
};

} // namespace VAREVOZAZ::EFFECT
