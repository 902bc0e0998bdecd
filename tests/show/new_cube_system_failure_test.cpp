// The instance grid's set-up on a device that fails one of its three calls: the grid reports the
// failure and holds neither object, so nothing draws from an unfilled buffer.

#include "show/new_cube_system.h"
#include "tests/support/captured_output.h"
#include "tests/support/fresh_process.h"

#include <d3d9_fault.h>
#include <offscreen_device.h>

#include <string>

using d3d9port::FaultCall;
using VAREVOZAZ::EFFECT::NewCubeSystem;

namespace {

struct GridFailure {
    FaultCall kind;
    const char* output; // what init writes to standard output
};

const GridFailure gridFailures[] = {
    {FaultCall::createVertexBuffer, "NewCubeSystem::init: Error creating vertexbuffer.\n"},
    {FaultCall::lockVertexBuffer, ""},
    {FaultCall::createVertexDeclaration, ""},
};

} // namespace

TEST_F(InAFreshProcess, TheGridReportsEachFailedStepAndHoldsNothing) {
    inFreshProcess([] {
        d3d9test::OffscreenDevice offscreen;
        ASSERT_TRUE(offscreen.create(64, 64));
        {
            NewCubeSystem cubes;
            ASSERT_TRUE(cubes.init(offscreen.device)) << "on the device that fails nothing";
            EXPECT_NE(cubes.instanceBuffer(), nullptr);
            EXPECT_NE(cubes.instanceDeclaration(), nullptr);
        }
        for (const GridFailure& failure : gridFailures) {
            SCOPED_TRACE(d3d9port::faultCallName(failure.kind));
            d3d9port::FaultScope faults;
            d3d9port::failCalls(failure.kind, 1);
            NewCubeSystem cubes;
            bool ok = true;
            EXPECT_EQ(capturedStandardOutput([&] { ok = cubes.init(offscreen.device); }), failure.output);
            EXPECT_FALSE(ok);
            EXPECT_EQ(cubes.instanceBuffer(), nullptr);
            EXPECT_EQ(cubes.instanceDeclaration(), nullptr);
        }
        EXPECT_EQ(offscreen.releaseDevice(), 0u) << "the failed grids left nothing of theirs behind";
    });
}
