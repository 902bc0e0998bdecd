#pragma once
// The parts in show order, driven every frame by the frame director.

#include "effect.h"

#include <vector>

namespace VAREVOZAZ::EFFECT {

class Timeline {
public:
    Timeline(int width, int height, float aspect, IDirect3DDevice9* device, float bpm);
    ~Timeline() { clear(); }
    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;

    // Takes ownership and initialises the effect; it stays in the list even when init fails.
    int add(Effect* effect, bool& ok);
    void addSpan(int index, const float& startBeat, const float& endBeat);
    void updateActive(FrameContext& context);
    void renderActive(FrameContext& context);
    void broadcast(int v);
    void clear();

    std::size_t size() const { return effects.size(); }
    Effect* at(std::size_t index) const { return effects[index]; }

private:
    std::int32_t width;
    std::int32_t height;
    float aspect;
    float bpm;
    std::vector<Effect*> effects; // owned, in show order
    IDirect3DDevice9* device;     // not owned
};

} // namespace VAREVOZAZ::EFFECT
