#pragma once
// How every part makes its particle systems: the settings each gets before the part's own changes.

#include <d3d9.h>

namespace VAREVOZAZ {
class New2ParticleSystem;
} // namespace VAREVOZAZ

namespace VAREVOZAZ::EFFECT {

// Speed (0.005, 0.02, 0.005, 0), particle size 1.5, system size (130, 500, 130, 0), colour
// (1, 1, 1, 0.075).
void applyStandardParticleSettings(New2ParticleSystem& system);

// 4096 particles of the type with the standard settings, and the archive's texture of that name when
// one is given. A system whose init fails draws nothing; the part goes on without it.
void createPartParticles(New2ParticleSystem& system, IDirect3DDevice9* device, int type,
                         const wchar_t* texture = nullptr);

} // namespace VAREVOZAZ::EFFECT
