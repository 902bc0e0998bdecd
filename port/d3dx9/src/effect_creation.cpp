/*
 * Builds a complete effect from source text: preprocess, parse, then compile every pass of every
 * technique into a translated program with its render and sampler states. compileEffect drives the
 * steps and compilePass handles one pass, taking its two shaders from a cache that lives for the
 * one call. Preprocessing and parsing stop at the first failure, while passes go on after one so
 * that the messages of all of them are collected. The caller gets either the whole effect or an
 * empty one with errors.
 */
#include "effect_creation.h"

#include "effect_parser.h"

#include <map>
#include <tuple>

namespace d3dx9port {

namespace {

// Passes often share entry points; each (stage, profile, entry) is compiled once per effect.
using SpirvCache = std::map<std::tuple<ShaderStage, std::string, std::string>, SpirvResult>;

// The source is not part of the key, so a cache must serve one source only. Failed compiles are
// kept too and not tried again. Adding to a map leaves its elements in place, so the reference
// stays valid while the pass's other shader is compiled.
const SpirvResult& compiled(SpirvCache& cache, const std::string& source, ShaderStage stage,
                            const ShaderBinding& binding) {
    const auto key = std::make_tuple(stage, binding.profile, binding.entry);
    auto found = cache.find(key);
    if (found == cache.end())
        found = cache.emplace(key, compileEntry(source, stage, binding)).first;
    return found->second;
}

// The first sampler with the name wins; null if there is none. The pointer leads into the effect's
// own list.
const SamplerDecl* findSampler(const EffectDescription& effect, const std::string& name) {
    for (const SamplerDecl& sampler : effect.samplers)
        if (sampler.name == name)
            return &sampler;
    return nullptr;
}

// Appends one binding per stage of the translated program, in the same order, so the index of a
// stage finds its binding. A stage whose sampler has no declaration still gets one, with no
// sampler states.
bool bindStages(const EffectDescription& effect, CompiledPass& pass, std::string& errors) {
    for (const SamplerStage& stage : pass.program.stages) {
        StageBinding binding;
        binding.textureName = stage.texture;
        if (const SamplerDecl* sampler = findSampler(effect, stage.sampler)) {
            for (const StateAssignment& state : sampler->states) {
                std::string error;
                if (!resolveSamplerState(state, binding.samplerStates, error)) {
                    errors += "effect: sampler '" + sampler->name + "', " + error + "\n";
                    return false;
                }
            }
        }
        pass.stages.push_back(std::move(binding));
    }
    return true;
}

// GL leaves a bound target the pixel shader does not write undefined (llvmpipe writes zeros), where
// Direct3D keeps its contents: the pass masks such targets off, after its own states so it wins.
void maskUnwrittenTargets(CompiledPass& pass) {
    constexpr D3DRENDERSTATETYPE masks[] = {D3DRS_COLORWRITEENABLE, D3DRS_COLORWRITEENABLE1,
                                            D3DRS_COLORWRITEENABLE2, D3DRS_COLORWRITEENABLE3};
    // With writtenTargets of binary 0001, targets 1, 2 and 3 get a write mask of 0 and target 0
    // keeps what the pass set.
    for (unsigned target = 0; target < 4; ++target)
        if ((pass.program.writtenTargets & (1u << target)) == 0)
            pass.renderStates.push_back({masks[target], 0});
}

// Returns false with text appended to errors; the pass may then be half filled. Needs pass to be
// new, as states and stages are appended.
bool compilePass(const EffectDescription& effect, const PassDecl& decl, SpirvCache& cache,
                 const AttributeLocation& location, CompiledPass& pass, std::string& errors) {
    pass.name = decl.name;
    if (decl.vertexShader.entry.empty() || decl.pixelShader.entry.empty()) {
        errors += "effect:" + std::to_string(decl.vertexShader.line) + ": pass '" + decl.name +
                  "' needs both a vertex and a pixel shader\n";
        return false;
    }
    const SpirvResult& vs = compiled(cache, effect.shaderSource, ShaderStage::Vertex, decl.vertexShader);
    const SpirvResult& ps = compiled(cache, effect.shaderSource, ShaderStage::Pixel, decl.pixelShader);
    // Both shaders are compiled before this test, so errors in both are reported together. A
    // shader that succeeded adds nothing, as its error text is empty.
    if (!vs.ok || !ps.ok) {
        errors += vs.errors + ps.errors;
        return false;
    }
    TranslateResult translated = translatePass(vs.words, ps.words, location);
    if (!translated.ok) {
        errors += "effect: pass '" + decl.name + "': " + translated.errors;
        return false;
    }
    pass.program = std::move(translated.program);
    for (const StateAssignment& state : decl.states) {
        std::string error;
        if (!resolveRenderState(state, pass.renderStates, error)) {
            errors += "effect: pass '" + decl.name + "', " + error + "\n";
            return false;
        }
    }
    // Has to come after the loop above, since a later entry for the same state overrides an
    // earlier one.
    maskUnwrittenTargets(pass);
    // Reads pass.program.stages, so the translated program must already be in place.
    return bindStages(effect, pass, errors);
}

} // namespace

CompileEffectResult compileEffect(std::string_view source, const MacroList& macros,
                                  const AttributeLocation& attributeLocation) {
    CompileEffectResult result;
    const PreprocessResult preprocessed = preprocessEffect(source, macros);
    if (!preprocessed.ok) {
        result.errors = preprocessed.errors;
        return result;
    }
    ParseResult parsed = parseEffect(preprocessed.text);
    if (parsed.outcome != ParseOutcome::Ok) {
        result.errors = "effect: " + parsed.message + "\n";
        return result;
    }
    SpirvCache cache;
    bool ok = true;
    for (const TechniqueDecl& techniqueDecl : parsed.effect.techniques) {
        CompiledTechnique technique;
        technique.name = techniqueDecl.name;
        for (const PassDecl& passDecl : techniqueDecl.passes) {
            CompiledPass pass;
            // The call stands left of && so that it runs even when an earlier pass has failed; the
            // other way round, the first failure would hide the errors of later passes.
            ok = compilePass(parsed.effect, passDecl, cache, attributeLocation, pass, result.errors) && ok;
            technique.passes.push_back(std::move(pass));
        }
        result.effect.techniques.push_back(std::move(technique));
    }
    if (!ok) {
        // Failed passes were added as well, so everything gathered so far is dropped.
        result.effect = CompiledEffect{};
        return result;
    }
    // Moved out only now, after the last pass that reads parsed.effect.
    result.effect.parameters = std::move(parsed.effect.parameters);
    result.ok = true;
    return result;
}

} // namespace d3dx9port
