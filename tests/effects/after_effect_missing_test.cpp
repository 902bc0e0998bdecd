// The occlusion pass in an archive without "ao_fx": init reports it, and render still hands the
// frame director a cleared target 0 inside a begun scene.

#include "tests/assets/started_app.h"

#include "effects/after_effect.h"

#include <d3d9_readback.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(OcclusionWithoutItsEffect, InitFailsAndRenderOnlyClearsTargetZero) {
    StartedApp started;
    ASSERT_EQ(started.initCode, 0);
    IDirect3DDevice9* device = started.app->direct3dDevice();
    FrameContext frame = started.app->currentFrame();
    VAREVOZAZ::AfterEffect pass;
    EXPECT_FALSE(pass.init(device));
    const D3DXVECTOR4& first = pass.randomVectors()[0];
    EXPECT_NEAR(first.x * first.x + first.y * first.y + first.z * first.z, 1.0f, 1e-6f)
        << "the vectors are drawn before the effect is asked for";

    device->SetRenderTarget(0, frame.targets[0]);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(255, 255, 255, 255), 1.0f, 0);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    pass.render(&frame, identity, identity, 1.0f, 1.0f, 0.5f, 300.0f);
    EXPECT_EQ(device->EndScene(), D3D_OK) << "a scene is left begun";
    std::vector<std::uint8_t> rgba;
    ASSERT_EQ(d3d9port::readSurfaceRgba8(frame.targets[0], rgba), D3D_OK);
    EXPECT_EQ(*std::max_element(rgba.begin(), rgba.end()), 0) << "target 0 is cleared to transparent black";
}
