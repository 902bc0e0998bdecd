#pragma once
// The settings every part gives a particle system before its own: speed, particle size, system size
// and colour.

namespace VAREVOZAZ {
class New2ParticleSystem;
}

namespace VAREVOZAZ::EFFECT {

void applyStandardParticleSettings(New2ParticleSystem& system);

} // namespace VAREVOZAZ::EFFECT
