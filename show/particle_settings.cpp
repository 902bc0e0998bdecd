/*
 * Resets speed, particle size, system size and colour to fixed values, overwriting whatever the
 * system was given before.
 */
#include "particle_settings.h"

#include "effects/new2_particle_system.h"

namespace VAREVOZAZ::EFFECT {

void applyStandardParticleSettings(New2ParticleSystem& system) {
    system.setSpeed(0.005f, 0.02f, 0.005f, 0.0f);
    system.setSize(1.5f);
    system.setSystemSize(130.0f, 500.0f, 130.0f, 0.0f);
    system.setColour(1.0f, 1.0f, 1.0f, 0.075f);
}

} // namespace VAREVOZAZ::EFFECT
