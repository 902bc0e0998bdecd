/*
 * Keeps a list of owned effects and passes calls on to them in the order they were added. Updating
 * and drawing reach only effects active at the context's beats, while broadcast reaches all of
 * them.
 */
#include "timeline.h"

namespace VAREVOZAZ::EFFECT {

Timeline::Timeline(int widthPixels, int heightPixels, float displayAspect, IDirect3DDevice9* renderDevice,
                   float beatsPerMinute)
    : width(widthPixels), height(heightPixels), aspect(displayAspect), bpm(beatsPerMinute),
      device(renderDevice) {}

// Returns the new index on success and init's code otherwise; ok tells the two apart. A failed
// effect still takes up an index.
int Timeline::add(Effect* effect, bool& ok) {
    effects.push_back(effect);
    const int code = effect->init(width, height, aspect, device, bpm);
    ok = code == 0;
    return ok ? static_cast<int>(effects.size()) - 1 : code;
}

void Timeline::addSpan(int index, const float& startBeat, const float& endBeat) {
    // The index is not checked, so it must belong to an effect already added.
    effects[static_cast<std::size_t>(index)]->addSpan(startBeat, endBeat);
}

void Timeline::updateActive(FrameContext& context) {
    for (Effect* effect : effects)
        if (effect->isActive(&context.beats))
            effect->update(context);
}

void Timeline::renderActive(FrameContext& context) {
    for (Effect* effect : effects)
        if (effect->isActive(&context.beats))
            effect->render(context);
}

void Timeline::broadcast(int v) {
    for (Effect* effect : effects)
        effect->setValue(v);
}

void Timeline::clear() {
    for (Effect* effect : effects)
        delete effect;
    // Emptying the list keeps the destructor from deleting the same effects again after an
    // explicit clear.
    effects.clear();
}

} // namespace VAREVOZAZ::EFFECT
