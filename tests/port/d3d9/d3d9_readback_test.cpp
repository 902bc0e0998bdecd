// Port extensions for tools and benchmarks: reading surfaces back, and the pass profile's spans.

#include "render_fixture.h"

#include <d3d9_pass_profile.h>
#include <d3d9_readback.h>

#include <gtest/gtest.h>

namespace {

using d3d9port::PassKind;
using d3d9port::PassSpan;
using d3d9test::RenderTest;

struct ReadCase {
    D3DFORMAT format;
    D3DCOLOR clear;
    std::uint32_t expected; // red, green, blue, alpha from the high byte down
    const char* what;
};

// X8 formats read alpha 255 whatever was cleared into them; the others keep what they hold.
constexpr ReadCase readCases[] = {
    {D3DFMT_X8R8G8B8, D3DCOLOR_ARGB(0x00, 0x20, 0x80, 0xE0), 0x2080E0FF, "X8R8G8B8 reads opaque"},
    {D3DFMT_A8R8G8B8, D3DCOLOR_ARGB(0x40, 0x20, 0x80, 0xE0), 0x2080E040, "A8R8G8B8 keeps alpha"},
    {D3DFMT_X8B8G8R8, D3DCOLOR_ARGB(0x00, 0x20, 0x80, 0xE0), 0x2080E0FF, "X8B8G8R8 reads opaque"},
};

TEST_F(RenderTest, ReadBackGivesRgbaRowsWithOpaqueX8Formats) {
    for (const ReadCase& c : readCases) {
        SCOPED_TRACE(c.what);
        IDirect3DSurface9* surface = levelZero(renderTargetTexture(24, 8, c.format));
        device->SetRenderTarget(0, surface);
        std::vector<std::uint8_t> pixels;
        // Read twice into the same buffer: the second read must not keep the first one's values.
        for (D3DCOLOR colour : {D3DCOLOR(0xFF000000), c.clear}) {
            ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0), D3D_OK);
            ASSERT_EQ(d3d9port::readSurfaceRgba8(surface, pixels), D3D_OK);
        }
        ASSERT_EQ(pixels.size(), 24u * 8u * 4u);
        EXPECT_EQ(d3d9test::pixel(pixels, 24, 12, 4), c.expected);
        EXPECT_EQ(d3d9test::pixel(pixels, 24, 23, 7), c.expected);
    }
}

TEST_F(RenderTest, ReadBackRefusesDepthAndForeignSurfaces) {
    IDirect3DSurface9* depth = nullptr;
    ASSERT_EQ(
        device->CreateDepthStencilSurface(8, 8, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, FALSE, &depth, nullptr),
        D3D_OK);
    owned.push_back(depth);
    std::vector<std::uint8_t> pixels;
    EXPECT_EQ(d3d9port::readSurfaceRgba8(depth, pixels), D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d9port::readSurfaceRgba8(nullptr, pixels), D3DERR_INVALIDCALL);
}

// A frame of four passes: two draws into A, a draw into B, a copy from A into B, a clear and a draw
// into B, the present. Each change of destination starts a span; more work into one does not.
TEST_F(RenderTest, PassProfileKeysSpansByDestination) {
    IDirect3DSurface9* a = levelZero(renderTargetTexture(32, 16, D3DFMT_A8R8G8B8));
    IDirect3DSurface9* b = levelZero(renderTargetTexture(16, 8, D3DFMT_X8R8G8B8));
    const unsigned program = useProgram(d3d9test::passThroughVertexShader, d3d9test::fillFragmentShader);
    fill(program, 1, 0, 0);
    ASSERT_EQ(d3d9port::startPassProfile(device), D3D_OK);
    device->SetRenderTarget(0, a);
    drawFullScreen();
    drawFullScreen();
    device->SetRenderTarget(0, b);
    drawFullScreen();
    ASSERT_EQ(device->StretchRect(a, nullptr, b, nullptr, D3DTEXF_LINEAR), D3D_OK);
    device->SetRenderTarget(0, b);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    drawFullScreen();
    device->Present(nullptr, nullptr, nullptr, nullptr);
    std::vector<PassSpan> spans;
    ASSERT_EQ(d3d9port::stopPassProfile(device, spans), D3D_OK);
    ASSERT_EQ(spans.size(), 5u);
    EXPECT_EQ(spans[0].kind, PassKind::draw);
    EXPECT_EQ(spans[0].target, a);
    EXPECT_EQ(spans[0].draws, 2u);
    EXPECT_EQ(spans[0].width, 32u);
    EXPECT_EQ(spans[0].format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(spans[1].kind, PassKind::draw);
    EXPECT_EQ(spans[1].target, b);
    EXPECT_EQ(spans[1].draws, 1u);
    EXPECT_EQ(spans[2].kind, PassKind::copy);
    EXPECT_EQ(spans[2].target, b);
    EXPECT_EQ(spans[3].kind, PassKind::draw);
    EXPECT_EQ(spans[3].target, b);
    EXPECT_EQ(spans[3].clears, 1u);
    EXPECT_EQ(spans[3].draws, 1u);
    EXPECT_EQ(spans[3].height, 8u);
    EXPECT_EQ(spans[4].kind, PassKind::present);
    for (const PassSpan& span : spans)
        EXPECT_GE(span.milliseconds, 0.0);
    // Stopped: further work records nothing, and stopping again is refused.
    drawFullScreen();
    EXPECT_EQ(d3d9port::stopPassProfile(device, spans), D3DERR_INVALIDCALL);
}

} // namespace
