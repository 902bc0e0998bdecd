// The corner hall rendered by the real part on the off-screen device: the targets it binds and
// restores, the pictures at every camera, and the environment cube it captures around the rotor.

#include "part54_frame.h"

#include "platform/util.h"

#include <d3d9_readback.h>
#include <gtest/gtest.h>

namespace {

// The tests share one application and one part, so each test finds the device as the previous one
// left it and has to render its own beat before looking at a target. SetUp turns a failed start
// into a failed assertion before a test body can use the device.
class Part54OnDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite() { frames = new Part54Frames; }
    static void TearDownTestSuite() {
        delete frames;
        frames = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(frames->ready()); }
    static Part54Frames* frames;
};

Part54Frames* Part54OnDevice::frames = nullptr;

// Share of the pixels of the central half of an RGBA picture that are not black.
float litShare(const std::vector<std::uint8_t>& rgba, UINT width, UINT height) {
    // The half is taken in each direction, so a quarter of the pixels is counted: for 512 x 512
    // these are rows and columns 128 to 383, 65536 pixels.
    std::size_t lit = 0, total = 0;
    for (UINT y = height / 4; y < height * 3 / 4; ++y)
        for (UINT x = width / 4; x < width * 3 / 4; ++x) {
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            // Alpha is left out and near-black counts as black: (2, 2, 2) sums to 6 and is dark,
            // (3, 2, 2) is lit.
            lit += p[0] + p[1] + p[2] > 6 ? 1 : 0;
            ++total;
        }
    return static_cast<float>(lit) / static_cast<float>(total);
}

IDirect3DSurface9* boundTarget(IDirect3DDevice9* device, DWORD index) {
    IDirect3DSurface9* surface = nullptr;
    device->GetRenderTarget(index, &surface);
    // GetRenderTarget adds a reference, which is given back at once. The device keeps its own on a
    // bound surface, so the pointer still serves for comparing; an unbound slot yields null.
    if (surface != nullptr)
        surface->Release();
    return surface;
}

} // namespace

TEST_F(Part54OnDevice, BindsTheFrameTargetsForTheClearAndEndsOnTheOcclusionPass) {
    IDirect3DDevice9* device = frames->device();
    // updateAt binds frame target 0 before it calls the part, so finding target 1 in slot 0 shows
    // that the part's own update did the binding. This has to be checked before renderAt, which
    // changes the slots again.
    frames->updateAt(235.0f);
    for (DWORD i = 0; i < 3; ++i)
        EXPECT_EQ(boundTarget(device, i), frames->context().targets[i + 1]) << "render target " << i;

    ASSERT_EQ(frames->renderAt(235.0f), D3D_OK) << "render leaves a scene begun for the director to end";
    EXPECT_EQ(boundTarget(device, 0), frames->context().targets[0]) << "the occlusion pass writes target 0";
    EXPECT_EQ(boundTarget(device, 1), nullptr);
    EXPECT_EQ(boundTarget(device, 2), nullptr);
    IDirect3DSurface9* depth = nullptr;
    device->GetDepthStencilSurface(&depth);
    EXPECT_EQ(depth, frames->depth()) << "the picture depth-stencil is restored after the cube faces";
    if (depth != nullptr)
        depth->Release();
}

TEST_F(Part54OnDevice, EveryCameraShowsTheHallInEveryTarget) {
    // One beat inside each camera's stretch: the three flashes and the four shots of the long span.
    for (float beat : {219.0f, 223.0f, 227.0f, 236.0f, 244.0f, 252.0f, 260.0f}) {
        // Counted from beat 218 these are local beats 1, 5, 9, 18, 26, 34 and 42, one in each
        // stretch of the camera script.
        ASSERT_EQ(frames->renderAt(beat), D3D_OK);
        const std::vector<std::uint8_t> picture = frames->target(0);
        const std::vector<std::uint8_t> colour = frames->target(1);
        const std::vector<std::uint8_t> normal = frames->target(2);
        const std::vector<std::uint8_t> depth = frames->target(3);
        EXPECT_GT(litShare(picture, frames->width(), frames->height()), 0.4f) << "shaded at beat " << beat;
        EXPECT_GT(litShare(colour, frames->width(), frames->height()), 0.4f) << "colour at beat " << beat;
        EXPECT_GT(litShare(normal, frames->width(), frames->height()), 0.4f) << "normals at beat " << beat;
        EXPECT_GT(litShare(depth, frames->width(), frames->height()), 0.4f) << "depth at beat " << beat;
    }
}

TEST_F(Part54OnDevice, TheCubeSeesTheRotorFromItsCentre) {
    IDirect3DCubeTexture9* cube = VAREVOZAZ::Util::instance()->cubeColourTarget();
    ASSERT_NE(cube, nullptr);
    ASSERT_EQ(frames->renderAt(250.0f), D3D_OK);
    int facesWithRotor = 0;
    for (int face = 0; face < 6; ++face) {
        IDirect3DSurface9* surface = nullptr;
        ASSERT_EQ(cube->GetCubeMapSurface(static_cast<D3DCUBEMAP_FACES>(face), 0, &surface), D3D_OK);
        std::vector<std::uint8_t> rgba;
        d3d9port::readSurfaceRgba8(surface, rgba);
        surface->Release();
        // 512 is the face edge the test relies on, since litShare computes its pixel offsets from
        // it. The limit of 0.05 means more than 3276 lit pixels in the middle of the face.
        facesWithRotor += litShare(rgba, 512, 512) > 0.05f ? 1 : 0;
    }
    EXPECT_GE(facesWithRotor, 4) << "the rings and shards surround the cube's centre";
}
