// Pixel tests of the Direct3D conventions the device keeps: image row 0 on top, render targets
// sampled the same way, depth 0 ... 1, clockwise front faces, clears, blending and masks.

#include "render_fixture.h"

#include <d3d9_gl.h>

#include <cstring>

namespace {

using d3d9test::pixel;
using d3d9test::RenderTest;
using d3d9test::targetSize;

// Pixels are read back as RGBA with red in the top byte, whereas D3DCOLOR keeps alpha there.
// Opaque red is 0xFFFF0000 as a D3DCOLOR but 0xFF0000FF here.
constexpr std::uint32_t red = 0xFF0000FF, green = 0x00FF00FF, blue = 0x0000FFFF, black = 0x000000FF;

// An 8 × 8 managed texture whose top four rows are red and bottom four blue.
IDirect3DTexture9* topRedBottomBlue(IDirect3DDevice9* device) {
    // The caller receives the creation reference and has to see to its release.
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (int row = 0; row < 8; ++row) {
        // Rows are stepped in bytes by the returned pitch, because a locked row may be longer than
        // its eight texels.
        auto* texels =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.pBits) + row * locked.Pitch);
        for (int column = 0; column < 8; ++column)
            texels[column] = row < 4 ? D3DCOLOR_ARGB(255, 255, 0, 0) : D3DCOLOR_ARGB(255, 0, 0, 255);
    }
    texture->UnlockRect(0);
    return texture;
}

TEST_F(RenderTest, ClearsTheBackBufferToTheColour) {
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_ARGB(255, 10, 200, 30),
                            1.0f, 0),
              D3D_OK);
    const auto pixels = readBackBuffer();
    // 10, 200, 30 in hexadecimal are 0A, C8, 1E, followed by full alpha.
    EXPECT_EQ(pixel(pixels, targetSize, 32, 32), 0x0AC81EFFu);
    const D3DRECT rect{8, 8, 24, 24};
    // The right and bottom edges of the rectangle are exclusive. Pixel (16, 16) lies inside 8 to
    // 24 and changes, while (40, 40) lies outside and has to keep the first colour.
    ASSERT_EQ(device->Clear(1, &rect, D3DCLEAR_TARGET, D3DCOLOR_ARGB(255, 0, 0, 255), 1.0f, 0), D3D_OK);
    const auto again = readBackBuffer();
    EXPECT_EQ(pixel(again, targetSize, 16, 16), blue);
    EXPECT_EQ(pixel(again, targetSize, 40, 40), 0x0AC81EFFu);
}

TEST_F(RenderTest, ImageRowZeroIsTheTopOfTheScreen) {
    IDirect3DTexture9* texture = topRedBottomBlue(device);
    // The list takes over the reference returned by the helper, so the test does not release the
    // texture itself.
    owned.push_back(texture);
    useProgram(d3d9test::passThroughVertexShader, d3d9test::sampleFragmentShader);
    device->SetTexture(0, texture);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    drawFullScreen();
    const auto pixels = readBackBuffer();
    // Rows 12 and 52 lie well away from the border between the colours, so filtering there cannot
    // blur the result.
    EXPECT_EQ(pixel(pixels, targetSize, 32, 12), red);
    EXPECT_EQ(pixel(pixels, targetSize, 32, 52), blue);
}

TEST_F(RenderTest, ARenderTargetSampledAtVZeroGivesItsTopRow) {
    IDirect3DTexture9* target = renderTargetTexture(32, 32, D3DFMT_A8R8G8B8);
    IDirect3DSurface9* surface = levelZero(target);
    const unsigned solid = useProgram(d3d9test::passThroughVertexShader, d3d9test::fillFragmentShader);
    ASSERT_EQ(device->SetRenderTarget(0, surface), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(255, 0, 0, 255), 1.0f, 0);
    fill(solid, 0, 1, 0);
    // The corners are given as left, top, right, bottom in clip space, where y points up. Here y
    // runs from 1 down to 0.
    drawRect({-1, 1, 1, 0}); // the upper half of clip space
    const auto rows = d3d9test::readRgba(surface);
    EXPECT_EQ(pixel(rows, 32, 16, 4), green) << "clip-space top lands in row 0";
    EXPECT_EQ(pixel(rows, 32, 16, 28), blue);

    IDirect3DSurface9* back = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    // The back buffer becomes the target again before the texture is sampled. Otherwise the draw
    // would read from the same texture that it writes to.
    device->SetRenderTarget(0, back);
    // The device keeps its own reference to the bound target, so the local one can go at once.
    back->Release();
    useProgram(d3d9test::passThroughVertexShader, d3d9test::sampleFragmentShader);
    device->SetTexture(0, target);
    drawFullScreen();
    const auto pixels = readBackBuffer();
    EXPECT_EQ(pixel(pixels, targetSize, 32, 8), green) << "v = 0 samples row 0";
    EXPECT_EQ(pixel(pixels, targetSize, 32, 56), blue);
}

TEST_F(RenderTest, APointAtDepthZeroPassesLessEqualAgainstClearedOne) {
    const unsigned solid = useProgram(d3d9test::passThroughVertexShader, d3d9test::fillFragmentShader);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    // Red at depth 0 passes against the cleared 1 and stores 0. Green at 0.5 then fails, since 0.5
    // is greater than 0, and blue at 0 passes because equal counts. Blue covers the left half
    // only, so the right half still shows that red was there and green was not.
    fill(solid, 1, 0, 0);
    drawFullScreen(0.0f);
    fill(solid, 0, 1, 0);
    drawFullScreen(0.5f); // behind what is there: fails
    fill(solid, 0, 0, 1);
    drawRect({-1, 1, 0, -1}, 0.0f); // equal: passes, left half only
    const auto pixels = readBackBuffer();
    EXPECT_EQ(pixel(pixels, targetSize, 16, 32), blue);
    EXPECT_EQ(pixel(pixels, targetSize, 48, 32), red);
    // Depth beyond the far plane is clipped, as in Direct3D's 0 ... 1 range.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    // With the depth comparison always passing, only clipping can keep the rectangle away. A depth
    // of -0.5 is inside OpenGL's usual clip range of -1 to 1, so a missing conversion to
    // Direct3D's range would let it be drawn.
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    fill(solid, 1, 1, 1);
    drawFullScreen(-0.5f);
    EXPECT_EQ(pixel(readBackBuffer(), targetSize, 32, 32), black) << "z below 0 lies before the near plane";
}

TEST_F(RenderTest, CullsByDirect3DsClockwiseFrontFaces) {
    const unsigned solid = useProgram(d3d9test::passThroughVertexShader, d3d9test::fillFragmentShader);
    fill(solid, 1, 1, 1);
    struct Case {
        DWORD cull;
        bool clockwiseDrawn; // the rectangle's corners run clockwise on screen
        bool expectDrawn;
    };
    // The cull mode names the winding that is removed. D3DCULL_CCW therefore keeps the clockwise
    // rectangle and drops the mirrored one, D3DCULL_CW does the reverse, and D3DCULL_NONE keeps
    // even the mirrored one.
    const Case cases[] = {
        {D3DCULL_CCW, true, true}, {D3DCULL_CCW, false, false}, {D3DCULL_CW, true, false},
        {D3DCULL_CW, false, true}, {D3DCULL_NONE, false, true},
    };
    for (const Case& c : cases) {
        // Clearing in each round keeps a rectangle from an earlier case from being taken for a
        // drawn one.
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        device->SetRenderState(D3DRS_CULLMODE, c.cull);
        // Mirroring left and right reverses the winding.
        drawRect(c.clockwiseDrawn ? d3d9test::ClipRect{-1, 1, 1, -1} : d3d9test::ClipRect{1, 1, -1, -1});
        const bool drawn = pixel(readBackBuffer(), targetSize, 32, 32) != black;
        EXPECT_EQ(drawn, c.expectDrawn)
            << "cull mode " << c.cull << (c.clockwiseDrawn ? " clockwise" : " ccw");
    }
}

TEST_F(RenderTest, AdditiveBlendingAdds) {
    const unsigned solid = useProgram(d3d9test::passThroughVertexShader, d3d9test::fillFragmentShader);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(255, 50, 50, 50), 1.0f, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    // One pass adds 100, 0, 20 to the cleared 50, 50, 50. The left half gets a second pass and
    // ends at 250, 50, 90, still below 255, so saturation cannot hide a wrong sum.
    fill(solid, 100.0f / 255.0f, 0, 20.0f / 255.0f);
    drawFullScreen();
    drawRect({-1, 1, 0, -1});
    const auto pixels = readBackBuffer();
    EXPECT_EQ(pixel(pixels, targetSize, 48, 32), 0x963246FFu); // 150, 50, 70
    EXPECT_EQ(pixel(pixels, targetSize, 16, 32), 0xFA325AFFu); // 250, 50, 90
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(255, 0, 0, 0), 1.0f, 0);
    // White at alpha 0.5 over black gives 0.5 * 255 = 127.5. Rounding may go either way, hence the
    // tolerance of 1 below.
    fill(solid, 1, 1, 1, 0.5f);
    drawFullScreen();
    // Red is the top byte, so the shift leaves its value alone.
    const std::uint32_t half = pixel(readBackBuffer(), targetSize, 32, 32) >> 24;
    EXPECT_NEAR(double(half), 128.0, 1.0);
}

TEST_F(RenderTest, ScissorAndColourWriteMaskLimitWhatIsWritten) {
    const unsigned solid = useProgram(d3d9test::passThroughVertexShader, d3d9test::fillFragmentShader);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    const RECT leftHalf{0, 0, 32, 64};
    device->SetScissorRect(&leftHalf);
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    device->SetRenderState(D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_RED);
    // The fill is white, but the mask lets through red only. Green and blue keep the 0 from the
    // clear, so the left half reads as pure red.
    fill(solid, 1, 1, 1);
    drawFullScreen();
    const auto pixels = readBackBuffer();
    EXPECT_EQ(pixel(pixels, targetSize, 16, 32), red);
    EXPECT_EQ(pixel(pixels, targetSize, 48, 32), black);
    // Clears keep to the scissor rectangle too.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(255, 0, 255, 0), 1.0f, 0);
    const auto cleared = readBackBuffer();
    // The write mask still admits red only, yet the left half turns fully green and loses its red:
    // a clear obeys the scissor rectangle but not the colour write mask.
    EXPECT_EQ(pixel(cleared, targetSize, 16, 32), green);
    EXPECT_EQ(pixel(cleared, targetSize, 48, 32), black);
}

TEST_F(RenderTest, DrawsNothingWithoutAProgram) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    // Program 0 stands for no program. The draw must leave the cleared colour alone, and the
    // device must still be able to present afterwards.
    d3d9port::setProgram(device, 0);
    drawFullScreen();
    EXPECT_EQ(pixel(readBackBuffer(), targetSize, 32, 32), black);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

} // namespace
