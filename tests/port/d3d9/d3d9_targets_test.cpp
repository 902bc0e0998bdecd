// Pixel tests of targets and textures: four targets at once, float targets, cube faces, volume
// slices, automatic mipmaps and StretchRect.

#include "render_fixture.h"

#include <d3d9_gl.h>

#include <epoxy/gl.h>

#include <cstring>

namespace {

using d3d9test::pixel;
using d3d9test::RenderTest;
using d3d9test::targetSize;

// Colours are written 0xRRGGBBAA, the layout pixel() builds. Black here is opaque, so it differs
// from the plain 0 that a clear to colour 0 leaves in a target with an alpha channel.
constexpr std::uint32_t red = 0xFF0000FF, green = 0x00FF00FF, blue = 0x0000FFFF, black = 0x000000FF;

// Index 0 is red and index 3 alpha. For index 2 the shift is 24 - 16 = 8, which brings blue down
// to the low byte.
std::uint32_t channel(std::uint32_t rgba, int index) {
    return (rgba >> (24 - 8 * index)) & 0xFF;
}

TEST_F(RenderTest, OnePassWritesFourTargets) {
    const char* fourOutputs = R"(#version 450
layout(location = 0) out vec4 out0;
layout(location = 1) out vec4 out1;
layout(location = 2) out vec4 out2;
layout(location = 3) out vec4 out3;
void main() { out0 = vec4(1, 0, 0, 1); out1 = vec4(0, 1, 0, 1); out2 = vec4(0, 0, 1, 1); out3 = vec4(1, 1, 0, 1); }
)";
    IDirect3DSurface9* surfaces[4] = {};
    for (DWORD i = 0; i < 4; ++i) {
        // Target 3 has its red and blue swapped in memory against the other three. The RGBA read
        // must hide that, so the expected values below need no special case.
        surfaces[i] = levelZero(renderTargetTexture(16, 16, i == 3 ? D3DFMT_A8B8G8R8 : D3DFMT_A8R8G8B8));
        ASSERT_EQ(device->SetRenderTarget(i, surfaces[i]), D3D_OK);
    }
    // One clear covers the four bound targets, so whatever they hold afterwards came from the
    // draw.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    useProgram(d3d9test::passThroughVertexShader, fourOutputs);
    drawFullScreen();
    const std::uint32_t expected[4] = {red, green, blue, 0xFFFF00FF};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pixel(d3d9test::readRgba(surfaces[i]), 16, 8, 8), expected[i]) << "target " << i;
    // Unsetting target 2 leaves it as it was.
    device->SetRenderTarget(2, nullptr);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    // Slot 2 is now a gap between bound slots. Surface 2 must keep its blue, while surface 3,
    // above the gap, must still be cleared. It reads 0 and not black because colour 0 clears its
    // alpha as well.
    EXPECT_EQ(pixel(d3d9test::readRgba(surfaces[2]), 16, 8, 8), blue);
    EXPECT_EQ(pixel(d3d9test::readRgba(surfaces[3]), 16, 8, 8), 0u);
}

// A normalised target would clamp these outputs to 0 and 1. Both -2.5 and 7.25 are exact in
// binary, so the checks can use plain equality.
TEST_F(RenderTest, AFloatTargetHoldsValuesOutsideZeroToOne) {
    IDirect3DSurface9* surface = levelZero(renderTargetTexture(16, 16, D3DFMT_R32F));
    device->SetRenderTarget(0, surface);
    const char* values = R"(#version 450
in vec4 uv;
layout(location = 0) out vec4 colour;
void main() { colour = vec4(uv.y < 0.5 ? -2.5 : 7.25, 0, 0, 1); }
)";
    useProgram(d3d9test::passThroughVertexShader, values);
    drawFullScreen();
    std::vector<float> read;
    ASSERT_EQ(d3d9port::readSurfaceFloats(surface, read), D3D_OK);
    // R32F gives one float per pixel: 16 * 16 = 256.
    ASSERT_EQ(read.size(), 256u);
    // Row 4 has its centre at 4.5 / 16 = 0.28, below the shader's 0.5 limit, and row 12 at 12.5 /
    // 16 = 0.78, above it. This also fixes the direction: the first rows read back are those with
    // small uv.y.
    EXPECT_EQ(read[4 * 16 + 8], -2.5f);
    EXPECT_EQ(read[12 * 16 + 8], 7.25f);
}

TEST_F(RenderTest, ACubeFaceRenderedIsSampledByDirection) {
    IDirect3DCubeTexture9* cube = nullptr;
    ASSERT_EQ(device->CreateCubeTexture(16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &cube,
                                        nullptr),
              D3D_OK);
    owned.push_back(cube);
    const unsigned solid = useProgram(d3d9test::passThroughVertexShader, d3d9test::fillFragmentShader);
    // The loop counter serves as the face number, in the enum's order +X, -X, +Y, -Y, +Z, -Z.
    for (DWORD face = 0; face < 6; ++face) {
        IDirect3DSurface9* surface = nullptr;
        ASSERT_EQ(cube->GetCubeMapSurface(D3DCUBEMAP_FACES(face), 0, &surface), D3D_OK);
        device->SetRenderTarget(0, surface);
        // The device keeps its own reference to a bound target, so the one from GetCubeMapSurface
        // can go at once.
        surface->Release();
        // Each face is cleared, also those that get no drawing, so that sampling them gives a
        // defined black.
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        if (face == D3DCUBEMAP_FACE_POSITIVE_X) {
            fill(solid, 1, 0, 0);
            drawRect({-1, 1, 1, 0}); // the face's upper half
        } else if (face == D3DCUBEMAP_FACE_NEGATIVE_Y) {
            fill(solid, 0, 1, 0);
            drawFullScreen();
        }
    }
    // The last cube face is still the render target. The back buffer must replace it before the
    // cube is sampled, as a texture should not be read while it is drawn to, and the checks read
    // the back buffer.
    IDirect3DSurface9* back = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    device->SetRenderTarget(0, back);
    back->Release();
    const char* byDirection = R"(#version 450
layout(binding = 0) uniform samplerCube cube;
layout(location = 1) uniform vec3 direction;
layout(location = 0) out vec4 colour;
void main() { colour = texture(cube, direction); }
)";
    const unsigned sampler = useProgram(d3d9test::passThroughVertexShader, byDirection);
    device->SetTexture(0, cube);
    struct Case {
        float x, y, z;
        std::uint32_t expected;
        const char* what;
    };
    // On the +X face the row coordinate is (1 - y / x) / 2. Direction (1, 0.5, 0) gives 0.25, row
    // 4 of 16, in the red upper half; (1, -0.5, 0) gives 0.75, row 12, which was only cleared. A
    // face stored upside down would swap these two results.
    const Case cases[] = {
        {1, 0.5f, 0, red, "+X, above the horizon: the face's top rows"},
        {1, -0.5f, 0, black, "+X, below the horizon"},
        {0, -1, 0, green, "-Y"},
        {0, 0, 1, black, "+Z"},
    };
    for (const Case& c : cases) {
        glProgramUniform3f(sampler, 1, c.x, c.y, c.z);
        drawFullScreen();
        // The direction is the same for the whole draw, so one pixel stands for the full image.
        EXPECT_EQ(pixel(readBackBuffer(), targetSize, 32, 32), c.expected) << c.what;
    }
}

// Each slice gets its own grey level, 40, 100, 160 and 220, so a wrong slice shows up as a wrong
// value.
TEST_F(RenderTest, AVolumeTextureIsSampledBySlice) {
    IDirect3DVolumeTexture9* volume = nullptr;
    ASSERT_EQ(device->CreateVolumeTexture(4, 4, 4, 1, 0, D3DFMT_L8, D3DPOOL_MANAGED, &volume, nullptr),
              D3D_OK);
    owned.push_back(volume);
    D3DLOCKED_BOX box{};
    ASSERT_EQ(volume->LockBox(0, &box, nullptr, 0), D3D_OK);
    // L8 takes one byte per texel, so a row is 4 bytes and a slice 4 * 4 = 16. The fill below
    // relies on this tight packing when it writes 16 bytes per slice.
    EXPECT_EQ(box.RowPitch, 4);
    EXPECT_EQ(box.SlicePitch, 16);
    for (int slice = 0; slice < 4; ++slice)
        std::memset(static_cast<std::uint8_t*>(box.pBits) + slice * box.SlicePitch, 40 + 60 * slice, 16);
    ASSERT_EQ(volume->UnlockBox(0), D3D_OK);
    const char* bySlice = R"(#version 450
layout(binding = 0) uniform sampler3D volume;
in vec4 uv;
layout(location = 0) out vec4 colour;
void main() { colour = texture(volume, vec3(0.5, 0.5, uv.x)); }
)";
    useProgram(d3d9test::passThroughVertexShader, bySlice);
    device->SetTexture(0, volume);
    drawFullScreen();
    const auto pixels = readBackBuffer();
    for (UINT slice = 0; slice < 4; ++slice) {
        // Across the target uv.x serves as depth, 16 columns to a slice. Column 24 for slice 1
        // gives 24.5 / 64 * 4 = 1.53, next to that slice's centre at 1.5, well away from its
        // neighbours.
        const std::uint32_t value = pixel(pixels, targetSize, slice * 16 + 8, 32);
        EXPECT_EQ(channel(value, 0), 40u + 60u * slice) << "slice " << slice;
        EXPECT_EQ(channel(value, 2), 40u + 60u * slice) << "luminance in blue too";
    }
}

TEST_F(RenderTest, AutomaticMipmapsFollowLevelZero) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, D3DUSAGE_AUTOGENMIPMAP, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
                                    &texture, nullptr),
              D3D_OK);
    owned.push_back(texture);
    // The application sees only the level it asked for; the generated levels stay hidden from the
    // count.
    EXPECT_EQ(texture->GetLevelCount(), 1u);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // The left two columns are red 200 and the right two blue 100, so averaging the whole image
    // gives red 100 and blue 50, values that no texel of level 0 has.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.pBits) +
                                             row * locked.Pitch)[column] =
                column < 2 ? D3DCOLOR_XRGB(200, 0, 0) : D3DCOLOR_XRGB(0, 0, 100);
    texture->UnlockRect(0);
    const char* smallestLevel = R"(#version 450
layout(binding = 0) uniform sampler2D image;
layout(location = 0) out vec4 colour;
void main() { colour = textureLod(image, vec2(0.5), 2.0); }
)";
    useProgram(d3d9test::passThroughVertexShader, smallestLevel);
    device->SetTexture(0, texture);
    drawFullScreen();
    // The shader asks for level 2, but with no mip filter level 0 is used. There 0.5 * 4 = 2 falls
    // in column 2, a blue texel, hence red 0.
    const std::uint32_t unfiltered = pixel(readBackBuffer(), targetSize, 32, 32);
    EXPECT_EQ(channel(unfiltered, 0), 0u) << "without a mip filter only level 0 is sampled";
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
    drawFullScreen();
    const std::uint32_t value = pixel(readBackBuffer(), targetSize, 32, 32);
    // 4x4 shrinks to 2x2 and then 1x1, so level 2 is the average of all texels: (200 + 0) / 2 =
    // 100 and (0 + 100) / 2 = 50. One step of tolerance allows for rounding.
    EXPECT_NEAR(double(channel(value, 0)), 100.0, 1.0);
    EXPECT_NEAR(double(channel(value, 2)), 50.0, 1.0);
}

TEST_F(RenderTest, StretchRectHalvesWithLinearFiltering) {
    IDirect3DTexture9* stripes = nullptr;
    ASSERT_EQ(device->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &stripes, nullptr),
              D3D_OK);
    owned.push_back(stripes);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(stripes->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (int row = 0; row < 64; ++row)
        for (int column = 0; column < 64; ++column)
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.pBits) +
                                             row * locked.Pitch)[column] =
                column % 2 == 0 ? D3DCOLOR_XRGB(255, 255, 255) : D3DCOLOR_XRGB(0, 0, 0);
    stripes->UnlockRect(0);
    IDirect3DSurface9* source = levelZero(stripes);
    IDirect3DSurface9* half = levelZero(renderTargetTexture(32, 32, D3DFMT_A8R8G8B8));
    ASSERT_EQ(device->StretchRect(source, nullptr, half, nullptr, D3DTEXF_LINEAR), D3D_OK);
    const auto linear = d3d9test::readRgba(half);
    // The centre of target column 13 maps to (13 + 0.5) * 2 = 27, the edge between white column 26
    // and black column 27. Linear filtering weighs both equally, which gives 127.5.
    for (UINT x : {4u, 13u, 22u})
        EXPECT_NEAR(double(channel(pixel(linear, 32, x, 16), 0)), 127.5, 1.0) << "column " << x;
    ASSERT_EQ(device->StretchRect(source, nullptr, half, nullptr, D3DTEXF_POINT), D3D_OK);
    const std::uint32_t point = channel(pixel(d3d9test::readRgba(half), 32, 13, 16), 0);
    // The sample point lies right on a column edge, so either neighbour is accepted; a grey would
    // mean that the point filter had blended.
    EXPECT_TRUE(point == 0 || point == 255) << point;
    // The right edge 65 is one past the 64-pixel source, and the call must refuse it instead of
    // clamping.
    const RECT outside{0, 0, 65, 64};
    EXPECT_EQ(device->StretchRect(source, &outside, half, nullptr, D3DTEXF_LINEAR), D3DERR_INVALIDCALL);
}

TEST_F(RenderTest, StretchRectCopiesIntoAPartOfTheTarget) {
    IDirect3DSurface9* source = levelZero(renderTargetTexture(8, 8, D3DFMT_A8R8G8B8));
    device->SetRenderTarget(0, source);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(255, 0, 255, 0), 1.0f, 0);
    IDirect3DSurface9* back = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    // Without this switch the next clear would wipe the green source.
    device->SetRenderTarget(0, back);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    const RECT topRight{32, 0, 64, 32};
    EXPECT_EQ(device->StretchRect(source, nullptr, back, &topRight, D3DTEXF_LINEAR), D3D_OK);
    back->Release();
    const auto pixels = readBackBuffer();
    // RECT counts y downwards from the top. A vertical flip on the way to GL would put the green
    // at (48, 48), and a lost x offset would put it at (16, 16).
    EXPECT_EQ(pixel(pixels, targetSize, 48, 16), green);
    EXPECT_EQ(pixel(pixels, targetSize, 16, 16), black);
    EXPECT_EQ(pixel(pixels, targetSize, 48, 48), black);
}

} // namespace
