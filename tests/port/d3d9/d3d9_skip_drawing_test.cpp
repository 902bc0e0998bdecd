// Frames run without drawing: every pixel stays as it was, every other call still takes effect, and
// the calls that skip their drawing still validate their arguments.

#include "render_fixture.h"

#include <d3d9_skip_drawing.h>

#include <cstring>

namespace {

using d3d9test::pixel;
using d3d9test::RenderTest;
using d3d9test::targetSize;

// Pixels read back have red in the high byte and alpha in the low one, while D3DCOLOR_ARGB takes
// alpha first. D3DCOLOR_ARGB(255, 0, 0, 255) therefore reads back as 0x0000FFFF.
constexpr std::uint32_t red = 0xFF0000FF, green = 0x00FF00FF, blue = 0x0000FFFF;

// Before skipping starts the back buffer is red and blueSource is blue. Everything tried while
// skipping would leave another colour, so the two reads show whether any of it got through.
TEST_F(RenderTest, SkippedDrawsClearsAndCopiesLeaveEveryPixel) {
    const unsigned solid = useProgram(d3d9test::passThroughVertexShader, d3d9test::fillFragmentShader);
    fill(solid, 1, 0, 0);
    drawFullScreen();
    IDirect3DSurface9* blueSource = levelZero(renderTargetTexture(8, 8, D3DFMT_A8R8G8B8));
    IDirect3DSurface9* back = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    owned.push_back(back);
    device->SetRenderTarget(0, blueSource);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(255, 0, 0, 255), 1.0f, 0);

    ASSERT_EQ(d3d9port::setDrawingSkipped(device, true), D3D_OK);
    // The target is still blueSource, so a clear that really ran would turn it green and fail the
    // blue check.
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(255, 0, 255, 0), 1.0f, 0), D3D_OK);
    device->SetRenderTarget(0, back);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
    fill(solid, 0, 1, 0);
    drawFullScreen();
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), D3D_OK);
    EXPECT_EQ(device->StretchRect(blueSource, nullptr, back, nullptr, D3DTEXF_LINEAR), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(pixel(readBackBuffer(), targetSize, 32, 32), red);
    EXPECT_EQ(pixel(d3d9test::readRgba(blueSource), 8, 4, 4), blue);

    ASSERT_EQ(d3d9port::setDrawingSkipped(device, false), D3D_OK);
    // The same copy that had no effect above now turns the back buffer blue, which also shows that
    // blueSource kept its contents.
    EXPECT_EQ(device->StretchRect(blueSource, nullptr, back, nullptr, D3DTEXF_LINEAR), D3D_OK);
    EXPECT_EQ(pixel(readBackBuffer(), targetSize, 32, 32), blue) << "drawing again after skipping";
}

// State, programs, uniforms and buffer contents given while drawing is skipped are those the next
// real draw uses.
TEST_F(RenderTest, WorkDoneWhileSkippingReachesTheNextDraw) {
    const unsigned solid = useProgram(d3d9test::passThroughVertexShader, d3d9test::fillFragmentShader);
    fill(solid, 1, 0, 0);
    drawFullScreen();
    ASSERT_EQ(d3d9port::setDrawingSkipped(device, true), D3D_OK);
    // Created while skipping, so that the later draw depends on a program made in that time.
    const unsigned other = useProgram(d3d9test::passThroughVertexShader, d3d9test::fillFragmentShader);
    fill(other, 0, 1, 0);
    drawRect({-1, 1, 0, -1}); // left half: locks and fills a new vertex buffer, sets it as stream 0
    EXPECT_EQ(pixel(readBackBuffer(), targetSize, 16, 32), red);
    ASSERT_EQ(d3d9port::setDrawingSkipped(device, false), D3D_OK);
    // Sets no state of its own: program, colour, vertices and indices are those left by the
    // skipped drawRect. Two triangles from four vertices cover the left half, so x 16 turns green
    // while x 48 keeps the red of the first draw.
    ASSERT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLEFAN, 0, 0, 4, 0, 2), D3D_OK);
    const auto pixels = readBackBuffer();
    EXPECT_EQ(pixel(pixels, targetSize, 16, 32), green);
    EXPECT_EQ(pixel(pixels, targetSize, 48, 32), red);
}

TEST_F(RenderTest, SkippedCallsStillRefuseWhatTheyWouldRefuse) {
    IDirect3DSurface9* source = levelZero(renderTargetTexture(8, 8, D3DFMT_A8R8G8B8));
    IDirect3DSurface9* dest = levelZero(renderTargetTexture(8, 8, D3DFMT_A8R8G8B8));
    ASSERT_EQ(d3d9port::setDrawingSkipped(device, true), D3D_OK);
    // Must precede the table, whose first entry needs a device without a depth buffer.
    device->SetDepthStencilSurface(nullptr);
    // One pixel wider than the 8 x 8 source.
    const RECT outside{0, 0, 9, 8};
    // The calls run while this array is being initialised, in the order written and with skipping
    // on. The loop afterwards only compares the stored results.
    const struct {
        const char* what;
        HRESULT result;
    } cases[] = {
        {"depth clear without a depth buffer", device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0)},
        {"rectangles missing", device->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0)},
        {"copy from outside the source",
         device->StretchRect(source, &outside, dest, nullptr, D3DTEXF_LINEAR)},
        {"copy onto itself", device->StretchRect(source, nullptr, source, nullptr, D3DTEXF_LINEAR)},
        {"no primitives", device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 0)},
        {"unknown primitive", device->DrawIndexedPrimitive(D3DPRIMITIVETYPE(99), 0, 0, 4, 0, 2)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, D3DERR_INVALIDCALL) << c.what;
    EXPECT_EQ(d3d9port::setDrawingSkipped(nullptr, true), D3DERR_INVALIDCALL);
}

} // namespace
