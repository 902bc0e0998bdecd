/*
 * Gives each effect test its own device and full-screen quad, and checks at the end that nothing
 * still references the device. SetUp builds the buffer and declaration that drawQuad binds;
 * drawTechnique wraps drawQuad in the Begin, BeginPass, EndPass, End sequence. Tests then compare
 * pixels fetched by backBufferPixel with expected colours.
 */
#include "effect_render_fixture.h"

#include <cstring>

void EffectRenderTest::SetUp() {
    ASSERT_TRUE(offscreen.create(size, size));
    device = offscreen.device;
    // Corners run top-left, top-right, bottom-left, bottom-right, the order a two-triangle strip
    // needs. Each row is 8 floats, so the stride in drawQuad is 32 bytes and the texture
    // coordinate starts at byte 16.
    const float vertices[4][8] = {{-1, 1, 0, 1, 0, 0, 0, 0},
                                  {1, 1, 0, 1, 1, 0, 0, 0},
                                  {-1, -1, 0, 1, 0, 1, 0, 0},
                                  {1, -1, 0, 1, 1, 1, 0, 0}};
    ASSERT_EQ(
        device->CreateVertexBuffer(sizeof vertices, D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &quad, nullptr),
        D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(quad->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, vertices, sizeof vertices);
    quad->Unlock();
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 16, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END()};
    ASSERT_EQ(device->CreateVertexDeclaration(elements, &declaration), D3D_OK);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

void EffectRenderTest::TearDown() {
    // The declaration and the buffer hold the device, so they go first. A test must likewise have
    // released its own effects, textures and surfaces, or the count below is not 0.
    portRelease(declaration);
    portRelease(quad);
    EXPECT_EQ(offscreen.releaseDevice(), 0u) << "an object still holds the device";
}

ID3DXEffect* EffectRenderTest::createEffect(const std::string& source, std::string* errors,
                                            const D3DXMACRO* macros) {
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* messages = nullptr;
    const HRESULT result = D3DXCreateEffect(device, source.data(), static_cast<UINT>(source.size()), macros,
                                            nullptr, 0, nullptr, &effect, &messages);
    if (messages != nullptr) {
        if (errors != nullptr)
            *errors = static_cast<const char*>(messages->GetBufferPointer());
        messages->Release();
    }
    EXPECT_EQ(SUCCEEDED(result), effect != nullptr);
    return effect;
}

void EffectRenderTest::clear(D3DCOLOR colour) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0);
}

void EffectRenderTest::drawQuad() {
    device->SetVertexDeclaration(declaration);
    device->SetStreamSource(0, quad, 0, 32);
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
}

void EffectRenderTest::drawTechnique(ID3DXEffect* effect, LPCSTR technique) {
    // A failed assertion here returns from this helper only; the calling test carries on and
    // compares undrawn pixels.
    ASSERT_EQ(effect->SetTechnique(effect->GetTechniqueByName(technique)), D3D_OK) << technique;
    UINT passes = 0;
    ASSERT_EQ(effect->Begin(&passes, 0), D3D_OK);
    for (UINT pass = 0; pass < passes; ++pass) {
        effect->BeginPass(pass);
        drawQuad();
        effect->EndPass();
    }
    effect->End();
}

std::vector<std::uint8_t> EffectRenderTest::backBuffer() {
    IDirect3DSurface9* surface = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &surface);
    std::vector<std::uint8_t> pixels = d3d9test::readRgba(surface);
    portRelease(surface);
    return pixels;
}

std::uint32_t EffectRenderTest::backBufferPixel(UINT x, UINT y) {
    const std::vector<std::uint8_t> pixels = backBuffer();
    // A read-back that is not 64 * 64 * 4 = 16384 bytes yields 0xDEADBEEF, which matches no colour
    // the tests expect.
    return pixels.size() == size * size * 4 ? d3d9test::pixel(pixels, size, x, y) : 0xDEADBEEF;
}
