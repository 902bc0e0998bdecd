/*
 * Writes one fixed set of values through the setters, so a part's own settings must come after
 * this call.
 */
#include "part_particles.h"

#include "effects/new2_particle_system.h"

namespace VAREVOZAZ::EFFECT {

void applyStandardParticleSettings(New2ParticleSystem& particles) {
    particles.setSpeed(0.005f, 0.02f, 0.005f, 0.0f);
    particles.setSize(1.5f);
    particles.setSystemSize(130.0f, 500.0f, 130.0f, 0.0f);
    particles.setColour(1.0f, 1.0f, 1.0f, 0.075f);
}

} // namespace VAREVOZAZ::EFFECT
