/*
 * Runs an effect as a small state machine: Begin saves device state and fixes the technique,
 * BeginPass applies one pass's states and program, CommitChanges sends values changed since, and
 * EndPass and End unwind it. Setters write only to the parameter store; commit carries values to
 * the pass's buffer and texture stages, so a change made inside a pass needs CommitChanges to
 * show. Handles are addresses into two byte blocks, and techniqueIndex and parameterIndex also
 * accept a name in their place. Calls out of order fail with D3DERR_INVALIDCALL and change
 * nothing.
 */
#include "effect_object.h"

#include <d3d9_gl.h>
#include <d3dx9_trace.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace d3dx9port {

namespace {

// Whether handle points into the block of count handle bytes starting at first; std::less gives a
// total order even for pointers into unrelated objects (names passed as handles).
int indexInBlock(const char* first, std::size_t count, D3DXHANDLE handle) {
    const std::less<const char*> before;
    // The end is exclusive: with three entries, first + 2 gives index 2, while first + 3 gives -1
    // and is then looked up as a name.
    if (count == 0 || before(handle, first) || !before(handle, first + count))
        return -1;
    return static_cast<int>(handle - first);
}

} // namespace

void Effect::trace(EffectEvent::Kind kind, int parameter, IDirect3DBaseTexture9* texture, UINT pass) {
    // Leaves before any value is copied, so setters and passes cost little when nothing records.
    if (!EffectTrace::recording())
        return;
    EffectEvent event{};
    event.kind = kind;
    event.effect = this;
    if (current_ >= 0)
        event.technique = techniques_[current_].name;
    event.texture = texture;
    event.pass = pass;
    if (parameter >= 0) {
        event.parameter = parameters_.declaration(parameter).name;
        if (kind == EffectEvent::valueSet) {
            const ParameterDecl& declaration = parameters_.declaration(parameter);
            // An element count of 0 is treated as 1: 0 elements of 4 by 4 give 16 floats, 3
            // elements of 1 by 4 give 12.
            event.values.resize(std::size_t{std::max(declaration.elements, 1u)} * declaration.rows *
                                declaration.columns);
            parameters_.getFloats(parameter, event.values.data(), event.values.size());
        }
    }
    if (kind == EffectEvent::passBegun || kind == EffectEvent::changesCommitted) {
        device_->GetRenderTarget(0, &event.target);
        // GetRenderTarget added a reference; dropping it at once leaves the event with a pointer
        // that does not keep the target alive.
        if (event.target != nullptr)
            event.target->Release();
    }
    EffectTrace::record(std::move(event));
}

Effect::Effect(IDirect3DDevice9* device, std::vector<ParameterDecl> parameters)
    : device_(device), parameters_(std::move(parameters)) {
    device_->AddRef();
}

Effect::~Effect() {
    // An effect released between Begin and End still puts the saved states back, which needs the
    // device reference dropped below.
    if (begun_ >= 0)
        End();
    techniques_.clear(); // the programs go before the device reference
    device_->Release();
}

Effect* Effect::create(IDirect3DDevice9* device, CompiledEffect compiled, std::string& errors) {
    auto* effect = new Effect(device, std::move(compiled.parameters));
    for (CompiledTechnique& source : compiled.techniques) {
        Technique technique{source.name, {}};
        for (CompiledPass& compiledPass : source.passes) {
            // The compiled pass is moved first, so everything after this reads pass.compiled and
            // no longer compiledPass.
            Pass pass{std::move(compiledPass), {}, {}, 0};
            if (!pass.objects.create(device, pass.compiled.program, errors)) {
                errors = "effect: pass '" + pass.compiled.name + "': " + errors;
                // This is the only reference, so the effect is deleted along with the techniques
                // already built.
                effect->Release();
                return nullptr;
            }
            // Names are resolved to indices once, here; a stage whose texture name matches no
            // parameter gets a negative index, and commit sets null on it.
            for (const StageBinding& stage : pass.compiled.stages)
                pass.stageTextures.push_back(effect->parameters_.find(stage.textureName));
            technique.passes.push_back(std::move(pass));
        }
        effect->techniques_.push_back(std::move(technique));
    }
    // Both counts are final by now and the blocks are not reallocated later, so handles stay valid
    // for the effect's lifetime.
    effect->techniqueHandles_ =
        std::make_unique<char[]>(std::max<std::size_t>(effect->techniques_.size(), 1));
    effect->parameterHandles_ =
        std::make_unique<char[]>(std::max<std::size_t>(effect->parameters_.count(), 1));
    effect->current_ = effect->techniques_.empty() ? -1 : 0;
    return effect;
}

HRESULT Effect::GetDevice(IDirect3DDevice9** device) {
    if (device == nullptr)
        return D3DERR_INVALIDCALL;
    // The caller receives a reference of its own and must release it.
    device_->AddRef();
    *device = device_;
    return D3D_OK;
}

int Effect::techniqueIndex(D3DXHANDLE handle) const {
    if (handle == nullptr)
        return -1;
    // The address test comes first because a handle from this effect points at a byte of the
    // block, not at a name. Anything outside the block must be a null-terminated string.
    const int index = indexInBlock(techniqueHandles_.get(), techniques_.size(), handle);
    if (index >= 0)
        return index;
    for (std::size_t i = 0; i < techniques_.size(); ++i)
        if (techniques_[i].name == handle)
            return static_cast<int>(i);
    return -1;
}

int Effect::parameterIndex(D3DXHANDLE handle) const {
    if (handle == nullptr)
        return -1;
    const int index = indexInBlock(parameterHandles_.get(), parameters_.count(), handle);
    return index >= 0 ? index : parameters_.find(handle);
}

D3DXHANDLE Effect::GetTechnique(UINT index) {
    return index < techniques_.size() ? techniqueHandles_.get() + index : nullptr;
}

D3DXHANDLE Effect::GetTechniqueByName(LPCSTR name) {
    if (name == nullptr)
        return nullptr;
    for (std::size_t i = 0; i < techniques_.size(); ++i)
        if (techniques_[i].name == name)
            return techniqueHandles_.get() + i;
    return nullptr;
}

HRESULT Effect::SetTechnique(D3DXHANDLE technique) {
    const int index = techniqueIndex(technique);
    if (index < 0)
        return D3DERR_INVALIDCALL;
    // During a Begin/End pair this affects only the next Begin; the running technique is kept in
    // begun_.
    current_ = index;
    return D3D_OK;
}

D3DXHANDLE Effect::GetCurrentTechnique() {
    return current_ >= 0 ? techniqueHandles_.get() + current_ : nullptr;
}

D3DXHANDLE Effect::GetParameterByName(D3DXHANDLE parent, LPCSTR name) {
    // Only top-level lookup is supported, so any parent gives null.
    if (parent != nullptr || name == nullptr)
        return nullptr;
    const int index = parameters_.find(name);
    return index >= 0 ? parameterHandles_.get() + index : nullptr;
}

// Covers all passes up front, since any of them may be begun before End. No pass has been applied
// yet, so a state that two passes set is read with the same value both times.
void Effect::saveStates(const Technique& technique) {
    std::vector<D3DSAMPLERSTATETYPE> samplerTypes;
    DWORD stages = 0;
    for (const Pass& pass : technique.passes) {
        for (const RenderStateValue& state : pass.compiled.renderStates)
            saved_.saveRenderState(device_, state.state);
        stages = std::max(stages, static_cast<DWORD>(pass.compiled.stages.size()));
        for (const StageBinding& stage : pass.compiled.stages)
            for (const SamplerStateValue& sampler : stage.samplerStates)
                if (std::find(samplerTypes.begin(), samplerTypes.end(), sampler.state) == samplerTypes.end())
                    samplerTypes.push_back(sampler.state);
    }
    // Every collected sampler type is saved on every stage up to the largest pass: passes with 1
    // and 3 stages save stages 0 to 2.
    for (DWORD stage = 0; stage < stages; ++stage)
        saved_.saveStage(device_, stage, samplerTypes);
}

HRESULT Effect::Begin(UINT* passes, DWORD flags) {
    if (current_ < 0 || begun_ >= 0)
        return D3DERR_INVALIDCALL;
    const Technique& technique = techniques_[current_];
    if (passes != nullptr)
        *passes = static_cast<UINT>(technique.passes.size());
    // With D3DXFX_DONOTSAVESTATE nothing is saved, so the states the passes set stay on the device
    // after End.
    if ((flags & D3DXFX_DONOTSAVESTATE) == 0)
        saveStates(technique);
    begun_ = current_;
    return D3D_OK;
}

void Effect::commit(Pass& pass) {
    // Each pass has its own buffer and so its own version: an upload for pass 0 does not make pass
    // 1 current.
    if (pass.uploaded != parameters_.version()) {
        parameters_.pack(pass.compiled.program.globals, staging_);
        // Pads with zeros and never cuts: 40 packed bytes for a 48-byte block are sent as 48.
        staging_.resize(std::max(staging_.size(), pass.objects.blockSize()), 0);
        pass.objects.upload(staging_.data(), staging_.size());
        pass.uploaded = parameters_.version();
    }
    // Needed even without an upload, because another pass may have bound its own buffer since.
    pass.objects.bind();
    for (std::size_t stage = 0; stage < pass.stageTextures.size(); ++stage) {
        const int parameter = pass.stageTextures[stage];
        device_->SetTexture(static_cast<DWORD>(stage),
                            parameter >= 0 ? parameters_.texture(parameter) : nullptr);
    }
}

HRESULT Effect::BeginPass(UINT index) {
    if (begun_ < 0 || activePass_ >= 0 || index >= techniques_[begun_].passes.size())
        return D3DERR_INVALIDCALL;
    Pass& pass = techniques_[begun_].passes[index];
    for (const RenderStateValue& state : pass.compiled.renderStates)
        device_->SetRenderState(state.state, state.value);
    for (std::size_t stage = 0; stage < pass.compiled.stages.size(); ++stage)
        for (const SamplerStateValue& sampler : pass.compiled.stages[stage].samplerStates)
            device_->SetSamplerState(static_cast<DWORD>(stage), sampler.state, sampler.value);
    d3d9port::setProgram(device_, pass.objects.program());
    commit(pass);
    activePass_ = static_cast<int>(index);
    trace(EffectEvent::passBegun, -1, nullptr, index);
    return D3D_OK;
}

HRESULT Effect::CommitChanges() {
    if (begun_ < 0 || activePass_ < 0)
        return D3DERR_INVALIDCALL;
    // Render and sampler states are not set again, only the values and textures.
    commit(techniques_[begun_].passes[activePass_]);
    trace(EffectEvent::changesCommitted, -1, nullptr, static_cast<UINT>(activePass_));
    return D3D_OK;
}

HRESULT Effect::EndPass() {
    if (activePass_ < 0)
        return D3DERR_INVALIDCALL;
    // The pass's states and program stay on the device until another pass or End replaces them.
    activePass_ = -1;
    return D3D_OK;
}

HRESULT Effect::End() {
    if (begun_ < 0)
        return D3DERR_INVALIDCALL;
    // Also closes a pass that was left open.
    activePass_ = -1;
    begun_ = -1;
    saved_.restore(device_);
    d3d9port::setProgram(device_, 0);
    return D3D_OK;
}

HRESULT Effect::setFloats(D3DXHANDLE parameter, const float* values, std::size_t count) {
    const int index = parameterIndex(parameter);
    // All float setters end here; the event is recorded only once the store has accepted the
    // values.
    if (index < 0 || values == nullptr || !parameters_.setFloats(index, values, count))
        return D3DERR_INVALIDCALL;
    trace(EffectEvent::valueSet, index, nullptr, 0);
    return D3D_OK;
}

HRESULT Effect::SetFloat(D3DXHANDLE parameter, FLOAT value) {
    return setFloats(parameter, &value, 1);
}

HRESULT Effect::SetFloatArray(D3DXHANDLE parameter, const FLOAT* values, UINT count) {
    return setFloats(parameter, values, count);
}

HRESULT Effect::SetVector(D3DXHANDLE parameter, const D3DXVECTOR4* vector) {
    if (vector == nullptr)
        return D3DERR_INVALIDCALL;
    const float values[4] = {vector->x, vector->y, vector->z, vector->w};
    return setFloats(parameter, values, 4);
}

HRESULT Effect::SetVectorArray(D3DXHANDLE parameter, const D3DXVECTOR4* vectors, UINT count) {
    if (vectors == nullptr)
        return D3DERR_INVALIDCALL;
    std::vector<float> values;
    // Widened before multiplying, so a large count does not wrap at 32 bits. A count of 0 may
    // leave data() null, which setFloats refuses.
    values.reserve(std::size_t{count} * 4);
    for (UINT i = 0; i < count; ++i)
        values.insert(values.end(), {vectors[i].x, vectors[i].y, vectors[i].z, vectors[i].w});
    return setFloats(parameter, values.data(), values.size());
}

HRESULT Effect::SetMatrix(D3DXHANDLE parameter, const D3DXMATRIX* matrix) {
    if (matrix == nullptr)
        return D3DERR_INVALIDCALL;
    float values[16];
    // Copied row by row as stored, without transposing.
    std::memcpy(values, matrix->m, sizeof values);
    return setFloats(parameter, values, 16);
}

HRESULT Effect::SetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9* texture) {
    const int index = parameterIndex(parameter);
    // A null texture is not refused here, unlike null values in the float setters.
    if (index < 0 || !parameters_.setTexture(index, texture))
        return D3DERR_INVALIDCALL;
    trace(EffectEvent::textureSet, index, texture, 0);
    return D3D_OK;
}

HRESULT Effect::GetFloatArray(D3DXHANDLE parameter, FLOAT* values, UINT count) {
    const int index = parameterIndex(parameter);
    if (index < 0 || !parameters_.getFloats(index, values, count))
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

} // namespace d3dx9port
