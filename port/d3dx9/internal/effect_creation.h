#pragma once
// Everything effect creation does before the GPU is involved: preprocess, parse, compile every pass's
// entry points, translate them to GLSL, and give the passes' and samplers' states their meaning.

#include "effect_compiler.h"
#include "effect_description.h"
#include "effect_reflection.h"
#include "effect_states.h"

#include <string>
#include <string_view>
#include <vector>

namespace d3dx9port {

// A sampler stage of a pass: which parameter's texture it samples and which states it sets.
struct StageBinding {
    std::string textureName;                      // the texture parameter; empty when none is known
    std::vector<SamplerStateValue> samplerStates; // from the SamplerState block, in the order written
};

struct CompiledPass {
    std::string name;
    PassProgram program;
    std::vector<StageBinding> stages;           // index = sampler stage
    std::vector<RenderStateValue> renderStates; // in the order written
};

struct CompiledTechnique {
    std::string name;
    std::vector<CompiledPass> passes;
};

struct CompiledEffect {
    std::vector<ParameterDecl> parameters;
    std::vector<CompiledTechnique> techniques;
};

struct CompileEffectResult {
    bool ok = false;
    std::string errors; // every message, one per line, when not ok
    CompiledEffect effect;
};

CompileEffectResult compileEffect(std::string_view source, const MacroList& macros,
                                  const AttributeLocation& attributeLocation);

} // namespace d3dx9port
