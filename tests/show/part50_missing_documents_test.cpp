// The closing part over an archive without its documents: nothing it looks up exists, so every
// dependent step is skipped. It still starts, and its frames draw no scene.

#include "../assets/started_app.h"
#include "show/part50.h"

#include <d3d9_readback.h>
#include <gtest/gtest.h>

#include <algorithm>

using VAREVOZAZ::EFFECT::Part50;

TEST(Part50WithoutDocuments, StartsAndDrawsNothing) {
    StartedApp started;
    ASSERT_EQ(started.initCode, 0);
    IDirect3DDevice9* device = started.app->direct3dDevice();
    { // the part goes before the device it was made on
        Part50 part;
        ASSERT_EQ(part.init(1280, 1024, 16.0f / 9.0f, device, 128.0f), 0);
        part.addSpan(328.0f, 520.0f);
        FrameContext context = started.app->currentFrame();
        for (float e : {0.0f, 24.0f, 33.0f}) {
            context.beats = 328.0f + e;
            context.seconds = context.beats * 60.0f / 128.0f;
            device->SetRenderTarget(0, context.targets[0]);
            part.update(context);
            device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
            device->BeginScene();
            part.render(context);
            device->EndScene();
        }
        // The particle cloud still draws into the colour target; of the scene nothing reaches the
        // normal and depth targets.
        std::vector<std::uint8_t> normals;
        ASSERT_EQ(d3d9port::readSurfaceRgba8(context.targets[2], normals), D3D_OK);
        EXPECT_TRUE(std::all_of(normals.begin(), normals.end(), [](std::uint8_t b) { return b == 0; }));
        std::vector<float> depths;
        ASSERT_EQ(d3d9port::readSurfaceFloats(context.targets[3], depths), D3D_OK);
        EXPECT_TRUE(std::all_of(depths.begin(), depths.end(), [](float depth) { return depth == 0.0f; }));
        EXPECT_EQ(part.mainCamera().depthRange, 0.0f) << "no camera: the first values stay";
        EXPECT_FLOAT_EQ(part.mainCamera().view._11, 1.0f);
        EXPECT_EQ(part.lightCameraValues().depthRange, 0.0f) << "no light camera: no light depth range";
        EXPECT_FLOAT_EQ(part.lightCameraValues().projection._11, 1.0f) << "nor a light projection";
    }
}
