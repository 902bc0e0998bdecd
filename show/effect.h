#pragma once
// The base of the six parts: beat spans, local time, and the per-frame hooks the timeline calls.

#include "platform/frame_context.h"

#include <d3d9.h>

#include <cstdint>
#include <vector>

namespace VAREVOZAZ::EFFECT {

struct BeatSpan {
    float startBeat; // inclusive
    float endBeat;   // exclusive
};

class Effect {
public:
    virtual ~Effect() = default;
    virtual void render(FrameContext& context) = 0;
    virtual int init(int width, int height, float aspect, IDirect3DDevice9* device, float bpm);
    int addSpan(float startBeat, float endBeat);
    virtual void update(FrameContext& context) = 0;
    bool isActive(const float* beat) const;
    void setValue(int v) { value = v; }

    float localBeat(const FrameContext& context) const { return context.beats - firstBeat; }
    float localSeconds(const FrameContext& context) const {
        return context.seconds - firstBeat * 60.0f / bpm;
    }
    float spanStartBeat() const { return firstBeat; }
    float spanEndBeat() const { return lastBeat; }
    int receivedValue() const { return value; }

protected:
    std::int32_t width = 0; // back-buffer size given to init
    std::int32_t height = 0;
    float firstBeat = 0.0f; // start of the first span: the origin of local time
    float lastBeat = 0.0f;  // end of the latest span
    float aspect = 0.0f;
    std::vector<BeatSpan> spans; // in the order added; the first match wins
    std::int32_t spanCount = 0;
    IDirect3DDevice9* device = nullptr; // not owned
    std::int32_t value = 0;             // last broadcast value; no part reads it
    float bpm = 0.0f;
};

} // namespace VAREVOZAZ::EFFECT
