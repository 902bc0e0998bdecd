#pragma once
// The device states a technique changes, saved at Begin and put back at End: render states, and the
// textures and sampler states of the stages its passes use.

#include "effect_states.h"

#include <d3d9.h>
#include <vector>

namespace d3dx9port {

class EffectStateBlock {
public:
    EffectStateBlock() = default;
    ~EffectStateBlock() { clear(); }
    EffectStateBlock(const EffectStateBlock&) = delete;
    EffectStateBlock& operator=(const EffectStateBlock&) = delete;

    void saveRenderState(IDirect3DDevice9* device, D3DRENDERSTATETYPE state);
    void saveStage(IDirect3DDevice9* device, DWORD stage,
                   const std::vector<D3DSAMPLERSTATETYPE>& samplerStates);
    // Restores in reverse order of saving and forgets everything.
    void restore(IDirect3DDevice9* device);
    bool empty() const { return renderStates_.empty() && stages_.empty(); }

private:
    struct SavedStage {
        DWORD stage;
        IDirect3DBaseTexture9* texture;          // one reference held; may be null
        std::vector<SamplerStateValue> samplers; // values before Begin
    };
    std::vector<RenderStateValue> renderStates_;
    std::vector<SavedStage> stages_;

    void clear();
};

} // namespace d3dx9port
