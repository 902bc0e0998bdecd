#pragma once
// The opening scene: glowing arcs that draw themselves to the beat, the title, three cameras in turn.

#include "effect.h"
#include "part_camera.h"
#include "part_scene.h"

#include "effects/after_effect.h"
#include "effects/new2_particle_system.h"

#include <array>

namespace VAREVOZAZ::EFFECT {

class Part55 : public Effect {
public:
    Part55() = default;
    Part55(const Part55&) = delete;
    Part55& operator=(const Part55&) = delete;
    ~Part55() override = default;

    void render(FrameContext& context) override;
    // Loads "intro9.dae" and hides its planes; missing objects are skipped. Always 0.
    int init(int width, int height, float aspect, IDirect3DDevice9* device, float bpm) override;
    void update(FrameContext& context) override;

    nsDedoZudazu::nsColladaLoader::CLScene* scene() { return &sceneA.scene; }
    const PartCamera& viewCamera() const { return camera; }

private:
    void lookUpHandles();
    void writeParams(float e);

    PartScene sceneA;             // "intro9.dae"
    New2ParticleSystem particles; // 4096 of type 1, a field drifting through the scene
    AfterEffect occlusion;        // the last pass of every frame
    // "cc10" of "kaarimat2", "kaarimat3", "kaarimat3_sivu"; then "cc2" of "kaarimat2", "kaarimat3".
    std::array<ScriptedValue, 3> arcGlow{};
    std::array<ScriptedValue, 2> arcOffset{};
    // "cc7", "cc5", "cc4" of "mattekstiposs_dorn".
    std::array<ScriptedValue, 3> text{};
    PartCamera camera; // view, projection and position persist when the script names no camera
};

} // namespace VAREVOZAZ::EFFECT
