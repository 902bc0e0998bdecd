// A particle system's set-up on a device that fails one of its buffer calls: init gives 0 with the
// step's line on standard output, and the system then draws nothing. Fresh process: the system loads
// its effect through the managers the start-up fills.

#include "../assets/started_app.h"
#include "effects/new2_particle_system.h"
#include "tests/support/captured_output.h"
#include "tests/support/fresh_process.h"

#include <d3d9_fault.h>

using d3d9port::FaultCall;
using VAREVOZAZ::New2ParticleSystem;

namespace {

struct ParticleFailure {
    FaultCall kind;
    unsigned nth; // within init: the instance buffer, then the corner buffer, then the index buffer
    const char* output;
};

const ParticleFailure particleFailures[] = {
    {FaultCall::createVertexBuffer, 1, "New2ParticleSystem::init: Error creating vertexbuffer.\n"},
    {FaultCall::lockVertexBuffer, 1, "New2ParticleSystem::init: Error creating vertexbuffer.\n"},
    {FaultCall::createVertexBuffer, 2, "ParticleEmitter::createEmitter: Error creating vertexbuffer.\n"},
    {FaultCall::lockVertexBuffer, 2, "ParticleEmitter::createEmitter: Error creating vertexbuffer.\n"},
    {FaultCall::createIndexBuffer, 1, "ParticleEmitter::createEmitter: Error creating indexbuffer.\n"},
    {FaultCall::lockIndexBuffer, 1, "ParticleEmitter::createEmitter: Error creating indexbuffer.\n"},
};

} // namespace

TEST_F(InAFreshProcess, EachFailedBufferStepIsReportedAndTheSystemDrawsNothing) {
    inFreshProcess([] {
        StartedApp started;
        ASSERT_EQ(started.initCode, 0);
        IDirect3DDevice9* device = started.app->direct3dDevice();
        {
            New2ParticleSystem whole;
            ASSERT_EQ(whole.init(device, 64, 1), 1) << "on the device that fails nothing";
        }
        for (const ParticleFailure& failure : particleFailures) {
            SCOPED_TRACE(std::string(d3d9port::faultCallName(failure.kind)) + " " +
                         std::to_string(failure.nth));
            d3d9port::FaultScope faults;
            d3d9port::failCalls(failure.kind, failure.nth);
            New2ParticleSystem system;
            int result = -1;
            EXPECT_EQ(capturedStandardOutput([&] { result = system.init(device, 64, 1); }), failure.output);
            EXPECT_EQ(result, 0);
            EXPECT_EQ(system.render(nullptr, nullptr, nullptr, nullptr, nullptr, D3DXVECTOR4(0, 0, 0, 0)), 1)
                << "a failed system draws nothing and touches none of its arguments";
        }
    });
}
