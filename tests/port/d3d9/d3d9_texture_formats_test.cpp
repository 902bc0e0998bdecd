// What a shader samples from each texture format: the channels a format lacks read as Direct3D reads
// them, whatever bytes the texel holds.

#include "render_fixture.h"

#include <cstring>

namespace {

using d3d9test::RenderTest;

struct FormatCase {
    const char* name;
    D3DFORMAT format;
    std::vector<std::uint8_t> texel; // in memory order
    std::uint32_t sampled;           // 0xRRGGBBAA, as an A8R8G8B8 target stores it
};

std::vector<std::uint8_t> floatBytes(float value) {
    std::vector<std::uint8_t> bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

// Index 0 is red and 3 is alpha: index 1 shifts 0xC0804020 right by 16 and masks it to 0x80.
int channel(std::uint32_t rgba, int index) {
    return static_cast<int>((rgba >> (24 - 8 * index)) & 0xFF);
}

TEST_F(RenderTest, EachFormatSamplesItsMissingChannelsAsDirect3DDoes) {
    // The A8R8G8B8 texel is a little-endian word, so blue comes first in memory: 40 80 C0 20 is
    // sampled as red C0, green 80, blue 40, alpha 20. In the R32F row 0.25 × 255 = 63.75 rounds to
    // 0x40, and the missing channels read as one.
    const FormatCase cases[] = {
        {"A8R8G8B8 reads its alpha", D3DFMT_A8R8G8B8, {0x40, 0x80, 0xC0, 0x20}, 0xC0804020},
        {"X8R8G8B8 with alpha bytes 0", D3DFMT_X8R8G8B8, {0x40, 0x80, 0xC0, 0x00}, 0xC08040FF},
        {"X8R8G8B8 with alpha bytes 0x7F", D3DFMT_X8R8G8B8, {0x40, 0x80, 0xC0, 0x7F}, 0xC08040FF},
        {"R32F", D3DFMT_R32F, floatBytes(0.25f), 0x40FFFFFF},
        {"G16R16", D3DFMT_G16R16, {0x00, 0x40, 0x00, 0xC0}, 0x40BFFFFF}, // red in the low half
        {"L8", D3DFMT_L8, {0x60}, 0x606060FF},
        {"A8", D3DFMT_A8, {0x90}, 0x00000090},
    };
    constexpr UINT side = 4;
    IDirect3DSurface9* target = levelZero(renderTargetTexture(16, 16, D3DFMT_A8R8G8B8));
    ASSERT_NE(target, nullptr);
    device->SetRenderTarget(0, target);
    useProgram(d3d9test::passThroughVertexShader, d3d9test::sampleFragmentShader);
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(device->CreateTexture(side, side, 1, 0, c.format, D3DPOOL_MANAGED, &texture, nullptr),
                  D3D_OK);
        // TearDown releases it, even when an assertion further down ends the test early.
        owned.push_back(texture);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // Rows start Pitch bytes apart, which may be more than side × texel size. Each texel gets
        // the same bytes, so the sampled position cannot change the result.
        for (UINT y = 0; y < side; ++y)
            for (UINT x = 0; x < side; ++x)
                std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch + x * c.texel.size(),
                            c.texel.data(), c.texel.size());
        ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
        device->SetTexture(0, texture);
        // The clear colour reads back as 0x34567812, which no case expects, so a draw that does
        // nothing fails.
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x12345678, 1.0f, 0);
        drawFullScreen();
        const std::uint32_t got = d3d9test::pixel(d3d9test::readRgba(target), 16, 8, 8);
        // One step of tolerance allows for rounding when a float or 16-bit channel is stored in 8
        // bits.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(channel(got, i), channel(c.sampled, i), 1)
                << "channel "
                << "RGBA"[i] << std::hex << " got 0x" << got;
    }
}

} // namespace
