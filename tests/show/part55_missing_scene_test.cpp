// The opening scene over an archive without its document: the part still starts and plays, drawing
// nothing.

#include "tests/assets/started_app.h"

#include "show/part55.h"

#include <d3d9_readback.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using VAREVOZAZ::EFFECT::Part55;

TEST(Part55WithoutItsDocument, StartsAndPlaysWithoutDrawing) {
    StartedApp started;
    ASSERT_EQ(started.initCode, 0);
    IDirect3DDevice9* device = started.app->direct3dDevice();
    Part55 part;
    EXPECT_EQ(part.init(1280, 1024, 16.0f / 9.0f, device, 128.0f), 0);
    part.addSpan(8.0f, 72.0f);
    FrameContext context = started.app->currentFrame();
    // Local beats 0, 32, 48 and 63.9: the start, the two camera changes and the very end of the
    // span.
    for (float beat : {8.0f, 40.0f, 56.0f, 71.9f}) {
        context.beats = beat;
        context.seconds = beat * 60.0f / 128.0f;
        part.update(context);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        device->BeginScene();
        part.render(context);
        device->EndScene();
    }
    // Read once after the loop, so it shows what the last beat left in the colour target. The
    // comparison includes alpha, in line with the clear colour of 0, so even an opaque black pixel
    // would fail it.
    std::vector<std::uint8_t> colour;
    ASSERT_EQ(d3d9port::readSurfaceRgba8(context.targets[1], colour), D3D_OK);
    EXPECT_TRUE(std::all_of(colour.begin(), colour.end(), [](std::uint8_t v) { return v == 0; }));
}
