#pragma once
// What every part's particle system starts from before the part changes its own settings.

#include "effects/new2_particle_system.h"

namespace VAREVOZAZ::EFFECT {

// Makes the system of count particles of that type and gives it the standard speed, size, system size
// and colour; false when the system could not be made (it must then not be drawn).
bool initStandardParticles(New2ParticleSystem& system, IDirect3DDevice9* device, std::uint32_t count,
                           int type);

} // namespace VAREVOZAZ::EFFECT
