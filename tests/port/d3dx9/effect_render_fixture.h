#pragma once
// Shared set-up of the effect rendering tests: a 64 × 64 off-screen device, a full-screen quad
// (POSITION0 float4 in clip space, TEXCOORD0 float4 with (0, 0) top-left), effect creation from
// source and read-back of the back buffer.

#include <d3dx9.h>
#include <offscreen_device.h>

#include <gtest/gtest.h>
#include <string>

class EffectRenderTest : public ::testing::Test {
protected:
    static constexpr UINT size = 64;

    d3d9test::OffscreenDevice offscreen;
    IDirect3DDevice9* device = nullptr;
    IDirect3DVertexBuffer9* quad = nullptr;
    IDirect3DVertexDeclaration9* declaration = nullptr;

    void SetUp() override;
    void TearDown() override;

    // The effect, or null with the compiler's messages in errors.
    ID3DXEffect* createEffect(const std::string& source, std::string* errors = nullptr,
                              const D3DXMACRO* macros = nullptr);
    void clear(D3DCOLOR colour = 0);
    // Binds the quad and draws it once: call between BeginPass and EndPass.
    void drawQuad();
    // Runs every pass of the selected technique over the quad.
    void drawTechnique(ID3DXEffect* effect, LPCSTR technique);
    // The back buffer as 0xRRGGBBAA at (x, y).
    std::uint32_t backBufferPixel(UINT x, UINT y);
    std::vector<std::uint8_t> backBuffer();
};

// Red, green and blue bytes of a pixel read as 0xRRGGBBAA.
inline int red(std::uint32_t p) {
    return static_cast<int>(p >> 24);
}
inline int green(std::uint32_t p) {
    return static_cast<int>((p >> 16) & 0xFF);
}
inline int blue(std::uint32_t p) {
    return static_cast<int>((p >> 8) & 0xFF);
}
