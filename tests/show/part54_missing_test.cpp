// The corner hall over an archive without its documents: init still succeeds, and every frame
// skips what is missing while keeping the frame's targets and scene as the director expects.

#include "part54_frame.h"

#include <gtest/gtest.h>

TEST(Part54WithoutDocuments, InitSucceedsAndFramesSkipWhatIsMissing) {
    Part54Frames frames;
    ASSERT_EQ(frames.initCode, 0);
    ASSERT_TRUE(frames.ready());
    for (float beat : {218.0f, 232.0f, 250.0f, 263.9f}) {
        frames.updateAt(beat);
        IDirect3DSurface9* bound = nullptr;
        frames.device()->GetRenderTarget(0, &bound);
        EXPECT_EQ(bound, frames.context().targets[1]) << beat;
        if (bound != nullptr)
            bound->Release();
        EXPECT_EQ(frames.renderAt(beat), D3D_OK) << "a scene is left begun at beat " << beat;
        // Without its camera the part falls back to the lens values the occlusion pass expects.
        const VAREVOZAZ::EFFECT::PartCamera& camera = frames.camera();
        EXPECT_FLOAT_EQ(camera.fovDegrees, 0.0f) << beat;
        EXPECT_FLOAT_EQ(camera.zNear, 0.001f) << beat;
        EXPECT_FLOAT_EQ(camera.zFar, 1000.0f) << beat;
        EXPECT_FLOAT_EQ(camera.depthRange, 1.0f) << beat;
    }
}
