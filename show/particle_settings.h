#pragma once
// The settings every part gives a particle system before its own changes.

namespace VAREVOZAZ {
class New2ParticleSystem;
} // namespace VAREVOZAZ

namespace VAREVOZAZ::EFFECT {

// Speed (0.005, 0.02, 0.005, 0), particle size 1.5, system size (130, 500, 130, 0), colour
// (1, 1, 1, 0.075).
void applyStandardParticleSettings(New2ParticleSystem& system);

} // namespace VAREVOZAZ::EFFECT
