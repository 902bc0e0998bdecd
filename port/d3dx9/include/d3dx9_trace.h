#pragma once
// Port extension (not part of D3DX): a record of what the effects of the process are given while a
// trace is installed, for tests that follow which values and textures reach which pass.

#include "d3dx9effect.h"

#include <string>
#include <vector>

namespace d3dx9port {

struct EffectEvent {
    enum Kind {
        valueSet,         // a numeric parameter was stored (SetFloat, SetVector, SetMatrix, the arrays)
        textureSet,       // a texture parameter was stored
        passBegun,        // a pass began: the stored values and textures reach the GPU
        changesCommitted, // CommitChanges inside a pass: likewise
    };
    Kind kind;
    ID3DXEffect* effect;            // no reference held
    std::string technique;          // the effect's selected technique
    std::string parameter;          // set events: the parameter's name
    std::vector<float> values;      // valueSet: the whole parameter as stored after the call
    IDirect3DBaseTexture9* texture; // textureSet; no reference held
    UINT pass;                      // passBegun and changesCommitted: the active pass
    IDirect3DSurface9* target;      // pass events: render target 0 at that moment; no reference held
};

// Records from construction to destruction; one trace at a time (a second one records nothing).
// Calls the effect refuses (unknown names, wrong types) are not recorded.
class EffectTrace {
public:
    EffectTrace();
    ~EffectTrace();
    EffectTrace(const EffectTrace&) = delete;
    EffectTrace& operator=(const EffectTrace&) = delete;

    const std::vector<EffectEvent>& events() const { return events_; }
    void clear() { events_.clear(); }

    // Used by the effects: whether a trace is installed, and adding an event to it.
    static bool recording();
    static void record(EffectEvent event);

private:
    std::vector<EffectEvent> events_;
};

} // namespace d3dx9port
