/*
 * Gives each pixel test a fresh device, a shared quad layout and fan indices, and helpers to draw
 * with them and read the result. SetUp builds these, the test links a program, draws and reads
 * back, and TearDown undoes it. D3D objects made by the helpers go into owned and GL programs into
 * programs, so a test must not release them itself. That bookkeeping is what lets TearDown demand
 * a device reference count of zero.
 */
#include "render_fixture.h"

#include <d3d9_gl.h>

#include <epoxy/gl.h>

#include <cstring>

namespace d3d9test {

// The vertex declaration carries usages but no locations, so 0 and 2 must match where the device
// feeds POSITION0 and TEXCOORD0.
const char* const passThroughVertexShader = R"(#version 450
layout(location = 0) in vec4 position;
layout(location = 2) in vec4 texcoord0;
out vec4 uv;
void main() { gl_Position = position; uv = texcoord0; }
)";

// Location 0 is fixed in the source because fill() writes to it by number.
const char* const fillFragmentShader = R"(#version 450
layout(location = 0) uniform vec4 fillColour;
layout(location = 0) out vec4 colour;
void main() { colour = fillColour; }
)";

const char* const sampleFragmentShader = R"(#version 450
layout(binding = 0) uniform sampler2D image;
in vec4 uv;
layout(location = 0) out vec4 colour;
void main() { colour = texture(image, uv.xy); }
)";

void RenderTest::SetUp() {
    ASSERT_TRUE(offscreen.create(targetSize, targetSize));
    device = offscreen.device;
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 16, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END(),
    };
    ASSERT_EQ(device->CreateVertexDeclaration(elements, &quadDeclaration), D3D_OK);
    // Recorded straight after creation, so that TearDown still releases it if a later ASSERT
    // leaves SetUp early.
    owned.push_back(quadDeclaration);
    // Eight bytes hold the four 16-bit indices of the fan.
    ASSERT_EQ(device->CreateIndexBuffer(8, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &quadIndices,
                                        nullptr),
              D3D_OK);
    owned.push_back(quadIndices);
    void* data = nullptr;
    ASSERT_EQ(quadIndices->Lock(0, 0, &data, 0), D3D_OK);
    const std::uint16_t fan[4] = {0, 1, 2, 3};
    std::memcpy(data, fan, sizeof fan);
    quadIndices->Unlock();
    // Without this, a rectangle given with swapped edges would wind the other way and be culled.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

// Unbinds before releasing, so that the final count shows objects a test leaked and not the
// device's own bindings. Programs go first because deleting them needs the live device. GoogleTest
// calls this even when SetUp failed, hence the null check.
void RenderTest::TearDown() {
    if (device == nullptr)
        return;
    for (unsigned program : programs)
        d3d9port::deleteProgram(device, program);
    for (DWORD stage = 0; stage < 16; ++stage)
        device->SetTexture(stage, nullptr);
    for (UINT stream = 0; stream < 16; ++stream)
        device->SetStreamSource(stream, nullptr, 0, 0);
    device->SetIndices(nullptr);
    device->SetVertexDeclaration(nullptr);
    // Target 0 cannot be set to null in D3D9, so the back buffer replaces whatever the test bound.
    // GetBackBuffer adds a reference, which must be dropped again.
    IDirect3DSurface9* back = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    device->SetRenderTarget(0, back);
    back->Release();
    for (DWORD i = 1; i < 4; ++i)
        device->SetRenderTarget(i, nullptr);
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        (*it)->Release();
    EXPECT_EQ(offscreen.releaseDevice(), 0u) << "an object still holds the device";
}

// A failed link is reported with its log but does not stop the test, which then carries on with
// program 0.
unsigned RenderTest::useProgram(const char* vertexSource, const char* fragmentSource) {
    std::string log;
    const unsigned program = linkProgram(vertexSource, fragmentSource, &log);
    EXPECT_NE(program, 0u) << log;
    programs.push_back(program);
    d3d9port::setProgram(device, program);
    return program;
}

void RenderTest::fill(unsigned program, float r, float g, float b, float a) {
    glProgramUniform4f(program, 0, r, g, b, a);
}

// Each vertex is eight floats, so the stride is 32 bytes with the texture coordinate at byte 16,
// as quadDeclaration says. The fan yields triangles 0-1-2 and 0-2-3. Each call makes its own
// buffer, kept until TearDown.
void RenderTest::drawRect(const ClipRect& rect, float z) {
    const float vertices[4][8] = {
        {rect.left, rect.top, z, 1, 0, 0, 0, 0},
        {rect.right, rect.top, z, 1, 1, 0, 0, 0},
        {rect.right, rect.bottom, z, 1, 1, 1, 0, 0},
        {rect.left, rect.bottom, z, 1, 0, 1, 0, 0},
    };
    IDirect3DVertexBuffer9* buffer = nullptr;
    ASSERT_EQ(
        device->CreateVertexBuffer(sizeof vertices, D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &buffer, nullptr),
        D3D_OK);
    owned.push_back(buffer);
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, vertices, sizeof vertices);
    buffer->Unlock();
    device->SetVertexDeclaration(quadDeclaration);
    device->SetIndices(quadIndices);
    device->SetStreamSource(0, buffer, 0, 32);
    ASSERT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLEFAN, 0, 0, 4, 0, 2), D3D_OK);
}

std::vector<std::uint8_t> RenderTest::readBackBuffer() {
    IDirect3DSurface9* back = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    std::vector<std::uint8_t> pixels = readRgba(back);
    back->Release();
    return pixels;
}

IDirect3DTexture9* RenderTest::renderTargetTexture(UINT width, UINT height, D3DFORMAT format) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(device->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT,
                                    &texture, nullptr),
              D3D_OK);
    if (texture != nullptr)
        owned.push_back(texture);
    return texture;
}

// GetSurfaceLevel adds a reference, which owned takes over; being recorded after its texture, the
// surface is released before it.
IDirect3DSurface9* RenderTest::levelZero(IDirect3DTexture9* texture) {
    IDirect3DSurface9* surface = nullptr;
    EXPECT_EQ(texture->GetSurfaceLevel(0, &surface), D3D_OK);
    if (surface != nullptr)
        owned.push_back(surface);
    return surface;
}

} // namespace d3d9test
