/*
 * Creates a particle system of fixed count, gives it shared defaults and optionally a texture.
 */
#include "particle_settings.h"

#include "assets/resource_manager.h"
#include "effects/new2_particle_system.h"

#include <cstdint>

namespace VAREVOZAZ::EFFECT {

namespace {

constexpr std::uint32_t partParticleCount = 4096;

} // namespace

void applyStandardParticleSettings(New2ParticleSystem& system) {
    system.setSpeed(0.005f, 0.02f, 0.005f, 0.0f);
    system.setSize(1.5f);
    system.setSystemSize(130.0f, 500.0f, 130.0f, 0.0f);
    system.setColour(1.0f, 1.0f, 1.0f, 0.075f);
}

void createPartParticles(New2ParticleSystem& system, IDirect3DDevice9* device, int type,
                         const wchar_t* texture) {
    system.init(device, partParticleCount, type);
    // Applied right after init, so a part can override single settings later, as Part55 does with
    // speed and system size.
    applyStandardParticleSettings(system);
    if (texture == nullptr)
        return;
    // Starts null so that setTexture gets no indeterminate pointer if the load stores nothing.
    IDirect3DBaseTexture9* loaded = nullptr;
    ResourceManager::instance()->loadTexture(texture, &loaded);
    system.setTexture(loaded);
}

} // namespace VAREVOZAZ::EFFECT
