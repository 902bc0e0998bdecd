#include "part_particles.h"

namespace VAREVOZAZ::EFFECT {

bool initStandardParticles(New2ParticleSystem& system, IDirect3DDevice9* device, std::uint32_t count,
                           int type) {
    const bool made = system.init(device, count, type) == 1;
    system.setSpeed(0.005f, 0.02f, 0.005f, 0.0f);
    system.setSize(1.5f);
    system.setSystemSize(130.0f, 500.0f, 130.0f, 0.0f);
    system.setColour(1.0f, 1.0f, 1.0f, 0.075f);
    return made;
}

} // namespace VAREVOZAZ::EFFECT
