/*
 * Remembers device state before an effect changes it and puts it back later. The save calls come
 * first and record each render state or texture stage once, so a repeated save cannot replace the
 * original value with a changed one. restore writes the values back and empties the block for the
 * next use.
 */
#include "effect_state_block.h"

#include <algorithm>

namespace d3dx9port {

void EffectStateBlock::saveRenderState(IDirect3DDevice9* device, D3DRENDERSTATETYPE state) {
    for (const RenderStateValue& saved : renderStates_)
        if (saved.state == state)
            return;
    DWORD value = 0;
    // A state that cannot be read is not recorded, so restore leaves it alone.
    if (SUCCEEDED(device->GetRenderState(state, &value)))
        renderStates_.push_back({state, value});
}

void EffectStateBlock::saveStage(IDirect3DDevice9* device, DWORD stage,
                                 const std::vector<D3DSAMPLERSTATETYPE>& samplerStates) {
    for (const SavedStage& saved : stages_)
        if (saved.stage == stage)
            return;
    SavedStage saved{stage, nullptr, {}};
    // GetTexture adds a reference, which clear releases.
    if (FAILED(device->GetTexture(stage, &saved.texture)))
        saved.texture = nullptr;
    for (D3DSAMPLERSTATETYPE type : samplerStates) {
        DWORD value = 0;
        if (SUCCEEDED(device->GetSamplerState(stage, type, &value)))
            saved.samplers.push_back({type, value});
    }
    stages_.push_back(std::move(saved));
}

void EffectStateBlock::restore(IDirect3DDevice9* device) {
    for (auto it = renderStates_.rbegin(); it != renderStates_.rend(); ++it)
        device->SetRenderState(it->state, it->value);
    for (auto it = stages_.rbegin(); it != stages_.rend(); ++it) {
        device->SetTexture(it->stage, it->texture);
        for (const SamplerStateValue& sampler : it->samplers)
            device->SetSamplerState(it->stage, sampler.state, sampler.value);
    }
    // The saved textures are released only now, after SetTexture has given the device its own
    // references.
    clear();
}

void EffectStateBlock::clear() {
    for (SavedStage& saved : stages_)
        if (saved.texture != nullptr)
            saved.texture->Release();
    stages_.clear();
    renderStates_.clear();
}

} // namespace d3dx9port
