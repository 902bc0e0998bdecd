/*
 * Turns effect source text into passes ready for a device: GLSL programs, render states and
 * sampler stages. compileEffect runs the steps in a fixed order, each feeding the next:
 * preprocess, parse, compile the entry points, then translate and resolve pass by pass. Failures
 * before the pass loop end the work at once, while failures within passes are gathered so that one
 * run reports on every pass. The cache of SPIR-V results links the two halves: it is filled once
 * from the parsed techniques, then only read.
 */
#include "effect_creation.h"

#include "effect_parser.h"
#include "isolated_compiler.h"

#include <algorithm>

#include <map>
#include <tuple>

namespace d3dx9port {

namespace {

// Passes often share entry points; each (stage, profile, entry) is compiled once per effect.
using SpirvKey = std::tuple<ShaderStage, std::string, std::string>;
using SpirvCache = std::map<SpirvKey, SpirvResult>;

// The source line is left out of the key, so the same entry named on different lines still shares
// one compile.
SpirvKey keyOf(ShaderStage stage, const ShaderBinding& binding) {
    return std::make_tuple(stage, binding.profile, binding.entry);
}

// Compiles every entry point the passes name, in one child process (see isolated_compiler.h); `crash`
// receives the child's failure, which fails every entry.
SpirvCache compileEntries(const EffectDescription& effect, std::string& crash) {
    // requests and keys grow together, so index i means the same entry in both. Two passes sharing
    // a vertex entry but not a pixel entry give three requests, not four.
    std::vector<EntryRequest> requests;
    std::vector<SpirvKey> keys;
    const auto request = [&](ShaderStage stage, const ShaderBinding& binding) {
        const SpirvKey key = keyOf(stage, binding);
        if (binding.entry.empty() || std::find(keys.begin(), keys.end(), key) != keys.end())
            return;
        keys.push_back(key);
        requests.push_back({stage, binding});
    };
    for (const TechniqueDecl& technique : effect.techniques)
        for (const PassDecl& pass : technique.passes) {
            request(ShaderStage::Vertex, pass.vertexShader);
            request(ShaderStage::Pixel, pass.pixelShader);
        }
    IsolatedResults compiled = compileEntriesIsolated(effect.shaderSource, requests);
    crash = std::move(compiled.crash);
    SpirvCache cache;
    // Relies on results holding one item per request, in request order.
    for (std::size_t i = 0; i < keys.size(); ++i)
        cache.emplace(keys[i], std::move(compiled.results[i]));
    return cache;
}

// The first declaration with the name wins; null means the stage gets no sampler states.
const SamplerDecl* findSampler(const EffectDescription& effect, const std::string& name) {
    for (const SamplerDecl& sampler : effect.samplers)
        if (sampler.name == name)
            return &sampler;
    return nullptr;
}

// Needs pass.program already filled in. It stops at the first state that does not resolve.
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
        // Pushed even when no sampler was found, as for a texture read with Load, because the
        // position in the list is the texture unit.
        pass.stages.push_back(std::move(binding));
    }
    return true;
}

// GL leaves a bound target the pixel shader does not write undefined (llvmpipe writes zeros), where
// Direct3D keeps its contents: the pass masks such targets off, after its own states so it wins.
void maskUnwrittenTargets(CompiledPass& pass) {
    constexpr D3DRENDERSTATETYPE masks[] = {D3DRS_COLORWRITEENABLE, D3DRS_COLORWRITEENABLE1,
                                            D3DRS_COLORWRITEENABLE2, D3DRS_COLORWRITEENABLE3};
    // With writtenTargets 1 (binary 0001), target 0 is left alone and targets 1, 2 and 3 each get
    // a write mask of 0.
    for (unsigned target = 0; target < 4; ++target)
        if ((pass.program.writtenTargets & (1u << target)) == 0)
            pass.renderStates.push_back({masks[target], 0});
}

bool compilePass(const EffectDescription& effect, const PassDecl& decl, const SpirvCache& cache,
                 const AttributeLocation& location, CompiledPass& pass, std::string& errors) {
    pass.name = decl.name;
    // This must come before the cache lookups: empty entries are never requested, so at() would
    // throw for them.
    if (decl.vertexShader.entry.empty() || decl.pixelShader.entry.empty()) {
        errors += "effect:" + std::to_string(decl.vertexShader.line) + ": pass '" + decl.name +
                  "' needs both a vertex and a pixel shader\n";
        return false;
    }
    const SpirvResult& vs = cache.at(keyOf(ShaderStage::Vertex, decl.vertexShader));
    const SpirvResult& ps = cache.at(keyOf(ShaderStage::Pixel, decl.pixelShader));
    if (!vs.ok || !ps.ok) {
        // Both stages' messages are kept, so a pass with two bad shaders reports both.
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
    // Has to follow the move of translated.program, which supplies writtenTargets.
    maskUnwrittenTargets(pass);
    return bindStages(effect, pass, errors);
}

} // namespace

CompileEffectResult compileEffect(std::string_view source, const MacroList& macros,
                                  const AttributeLocation& attributeLocation) {
    CompileEffectResult result;
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF"; // editors may start UTF-8 files with it
    // Stripped first so that the preprocessor never sees these three bytes as source text.
    if (source.starts_with(byteOrderMark))
        source.remove_prefix(byteOrderMark.size());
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
    std::string crash;
    const SpirvCache cache = compileEntries(parsed.effect, crash);
    if (!crash.empty()) {
        result.errors = crash; // nothing compiled, whatever each pass would say
        return result;
    }
    // Starts true, so an effect without techniques can succeed with just its parameters.
    bool ok = true;
    for (const TechniqueDecl& techniqueDecl : parsed.effect.techniques) {
        CompiledTechnique technique;
        technique.name = techniqueDecl.name;
        for (const PassDecl& passDecl : techniqueDecl.passes) {
            CompiledPass pass;
            // compilePass stands left of && so that it still runs, and adds its messages, after an
            // earlier pass has failed.
            ok = compilePass(parsed.effect, passDecl, cache, attributeLocation, pass, result.errors) && ok;
            technique.passes.push_back(std::move(pass));
        }
        result.effect.techniques.push_back(std::move(technique));
    }
    if (!ok) {
        // Drops the half-built passes, so a failed result carries messages and an empty effect.
        result.effect = CompiledEffect{};
        return result;
    }
    result.effect.parameters = std::move(parsed.effect.parameters);
    result.ok = true;
    return result;
}

} // namespace d3dx9port
