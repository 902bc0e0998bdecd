#pragma once
// The pixel tests' fixture: a 64 × 64 off-screen device, GLSL programs through the device's program
// seam, and rectangles drawn as the shared quad is (a fan of four corners, position then texture
// coordinate, both float4).

#include "offscreen_device.h"

#include <gtest/gtest.h>

#include <vector>

namespace d3d9test {

constexpr UINT targetSize = 64;

// Passes position and the first texture coordinate through.
extern const char* const passThroughVertexShader;
// Writes the uniform at location 0.
extern const char* const fillFragmentShader;
// Samples the 2D texture on unit 0 at the texture coordinate.
extern const char* const sampleFragmentShader;

struct ClipRect {
    float left, top, right, bottom; // clip space: top is +y
};

class RenderTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Links and makes current a program; released by TearDown.
    unsigned useProgram(const char* vertexSource, const char* fragmentSource);
    // Sets the fill colour of fillFragmentShader programs.
    void fill(unsigned program, float r, float g, float b, float a = 1.0f);
    // Draws a rectangle at depth z with texture coordinates 0 ... 1 from its top-left corner.
    void drawRect(const ClipRect& rect, float z = 0.0f);
    void drawFullScreen(float z = 0.0f) { drawRect({-1, 1, 1, -1}, z); }
    // The back buffer (or any surface) read back.
    std::vector<std::uint8_t> readBackBuffer();
    IDirect3DTexture9* renderTargetTexture(UINT width, UINT height, D3DFORMAT format);
    IDirect3DSurface9* levelZero(IDirect3DTexture9* texture);

    OffscreenDevice offscreen;
    IDirect3DDevice9* device = nullptr;
    IDirect3DVertexDeclaration9* quadDeclaration = nullptr;
    IDirect3DIndexBuffer9* quadIndices = nullptr;
    std::vector<IUnknown*> owned;   // released at the end, in reverse order
    std::vector<unsigned> programs; // deleted at the end
};

} // namespace d3d9test
