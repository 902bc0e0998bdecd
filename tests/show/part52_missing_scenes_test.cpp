// The corridor part over an archive that holds only the start-up's effects: both documents are
// missing, so every lookup fails and each dependent step is skipped. The part still initialises,
// runs through its beats without drawing anything, and keeps its starting camera.

#include "tests/assets/started_app.h"

#include "show/part52.h"

#include <d3d9_readback.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using VAREVOZAZ::EFFECT::Part52;

TEST(CorridorWithoutDocuments, InitSucceedsAndTheFramesStayEmpty) {
    StartedApp started;
    ASSERT_EQ(started.initCode, 0);
    IDirect3DDevice9* device = started.app->direct3dDevice();
    Part52 part;
    ASSERT_EQ(part.init(1280, 720, 16.0f / 9.0f, device, 128.0f), 0);
    part.addSpan(168.0f, 232.0f);
    EXPECT_EQ(part.corridor().root, nullptr);
    for (float beat : {168.0f, 199.0f, 200.0f, 217.0f, 231.9f}) {
        FrameContext context = started.app->currentFrame();
        context.beats = beat;
        context.seconds = beat * 60.0f / 128.0f;
        part.update(context);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        device->BeginScene();
        part.render(context);
        device->EndScene();
        std::vector<std::uint8_t> rgba;
        ASSERT_EQ(d3d9port::readSurfaceRgba8(context.targets[1], rgba), D3D_OK);
        EXPECT_TRUE(std::all_of(rgba.begin(), rgba.end(), [](std::uint8_t v) { return v == 0; }))
            << "nothing drawn at beat " << beat;
    }
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    EXPECT_EQ(part.camera().view, identity) << "without a camera the starting matrices stay";
    EXPECT_EQ(part.camera().depthRange, 0.0f);
}
