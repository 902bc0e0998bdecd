#pragma once
// The opening scene: glowing arcs that draw themselves to the beat, the title, three cameras in turn.

#include "effect.h"

#include <array>

namespace nsDedoZudazu::nsColladaParser {
class ColladaParser;
class CPParameterFloat;
} // namespace nsDedoZudazu::nsColladaParser

namespace nsDedoZudazu::nsColladaLoader {
class CLScene;
} // namespace nsDedoZudazu::nsColladaLoader

namespace VAREVOZAZ {
class AfterEffect;
class New2ParticleSystem;
} // namespace VAREVOZAZ

namespace VAREVOZAZ::EFFECT {

class Part55 : public Effect {
public:
    Part55() = default;
    Part55(const Part55&) = delete;
    Part55& operator=(const Part55&) = delete;
    ~Part55() override;

    void render(FrameContext& context) override;
    // Loads "intro9.dae" and hides its planes; missing objects are skipped. Always 0.
    int init(int width, int height, float aspect, IDirect3DDevice9* device, float bpm) override;
    void update(FrameContext& context) override;

    nsDedoZudazu::nsColladaLoader::CLScene* scene() const { return sceneA; }

private:
    void lookUpHandles();
    void writeParams(float e);

    nsDedoZudazu::nsColladaParser::ColladaParser* parserA = nullptr;
    nsDedoZudazu::nsColladaLoader::CLScene* sceneA = nullptr;
    New2ParticleSystem* particles = nullptr; // 4096 of type 1, a field drifting through the scene
    AfterEffect* occlusion = nullptr;        // the last pass of every frame
    // "cc10" of "kaarimat2", "kaarimat3", "kaarimat3_sivu"; then "cc2" of "kaarimat2", "kaarimat3".
    std::array<nsDedoZudazu::nsColladaParser::CPParameterFloat*, 3> arcGlow{};
    std::array<nsDedoZudazu::nsColladaParser::CPParameterFloat*, 2> arcOffset{};
    // "cc7", "cc5", "cc4" of "mattekstiposs_dorn".
    std::array<nsDedoZudazu::nsColladaParser::CPParameterFloat*, 3> text{};
};

} // namespace VAREVOZAZ::EFFECT
