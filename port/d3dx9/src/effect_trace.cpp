/*
 * Keeps one shared recorder: the first EffectTrace constructed receives events until destroyed,
 * and one constructed meanwhile never takes over, because only the constructor installs.
 */
#include <d3dx9_trace.h>

namespace d3dx9port {

namespace {

EffectTrace* installed = nullptr; // the trace that records, if any

} // namespace

EffectTrace::EffectTrace() {
    if (installed == nullptr)
        installed = this;
}

EffectTrace::~EffectTrace() {
    if (installed == this)
        installed = nullptr;
}

bool EffectTrace::recording() {
    return installed != nullptr;
}

void EffectTrace::record(EffectEvent event) {
    if (installed != nullptr)
        installed->events_.push_back(std::move(event));
}

} // namespace d3dx9port
