/*
 * Builds PNG and DDS files in memory, loads them through the D3DX texture functions and checks the
 * resulting resources. Some tests lock a mip level and read its bytes; others draw with an effect
 * made by samplingEffect and read pixels back, which also covers orientation, cube face order and
 * slice order. Further tests cover rejected input, mip filtering of textures filled by hand, and
 * font creation. The tests work on the fixture's device and release the COM objects they create.
 */
#include "dds_file.h"
#include "effect_render_fixture.h"
#include "png_file.h"

namespace {

// Texel data starts here: a 4-byte magic number followed by the 124-byte DDS header.
constexpr std::size_t ddsHeader = 128;

// 4 × 4: the top two rows red, the bottom two blue.
std::vector<std::uint8_t> redOverBlue() {
    // Three bytes per texel in R, G, B order, 48 in total, appended row by row from the top.
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            rgb.insert(rgb.end(), {static_cast<std::uint8_t>(y < 2 ? 255 : 0), 0,
                                   static_cast<std::uint8_t>(y < 2 ? 0 : 255)});
    return pngFile(4, 4, PNG_FORMAT_RGB, rgb);
}

// Draws the quad with a pixel shader body reading `tex`/`s` into colour; returns the centre pixel of
// each quarter row band: the shader decides what it samples.
std::string samplingEffect(const char* declarations, const char* body) {
    // The result is effect source text, not yet compiled. The declarations come before the pixel
    // shader so that body can name them, and body can read the interpolated coordinates as i.uv.
    // Point filtering and clamping make a sample return one stored texel, so tests can compare
    // colours exactly.
    return std::string(R"(
struct V { float4 pos : SV_Position; float4 uv : TEXCOORD0; };
V vs(float4 pos : POSITION, float4 uv : TEXCOORD0) { V o; o.pos = pos; o.uv = uv; return o; }
SamplerState s { Filter = MIN_MAG_MIP_POINT; AddressU = Clamp; AddressV = Clamp; AddressW = Clamp; };
)") + declarations +
           "\nfloat4 ps(V i) : SV_Target0 { " + body +
           " }\ntechnique T { pass P { VertexShader = compile vs_3_0 vs(); PixelShader = compile ps_3_0 "
           "ps(); } }";
}

using TextureRenderTest = EffectRenderTest;

TEST_F(TextureRenderTest, PngTextureKeepsRowZeroOnTopAndGetsAFilteredChain) {
    const auto file = redOverBlue();
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(
        D3DXCreateTextureFromFileInMemory(device, file.data(), static_cast<UINT>(file.size()), &texture),
        D3D_OK);
    // A 4 × 4 image halves to 2 × 2 and then 1 × 1, giving three levels.
    EXPECT_EQ(texture->GetLevelCount(), 3u);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    // The PNG has no alpha channel, so the format without alpha is expected.
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    D3DLOCKED_RECT rect{};
    ASSERT_EQ(texture->LockRect(2, &rect, nullptr, D3DLOCK_READONLY), D3D_OK);
    // Level 2 is a single texel stored as B, G, R, X. Half the image is 255 and half 0 in both
    // blue and red, so the average is 127.5 and either rounding passes.
    const auto* smallest = static_cast<const std::uint8_t*>(rect.pBits);
    EXPECT_NEAR(smallest[0], 128, 1); // blue: half the texels
    EXPECT_NEAR(smallest[2], 128, 1); // red
    texture->UnlockRect(2);

    ID3DXEffect* effect = createEffect(samplingEffect("Texture2D tex;", "return tex.Sample(s, i.uv.xy);"));
    ASSERT_NE(effect, nullptr);
    effect->SetTexture("tex", texture);
    clear();
    drawTechnique(effect, "T");
    // Pixels read back have red in the top byte and alpha in the lowest, unlike D3DCOLOR, which
    // starts with alpha.
    EXPECT_EQ(backBufferPixel(32, 8), 0xFF0000FFu); // top of the screen: the image's top rows
    EXPECT_EQ(backBufferPixel(32, 56), 0x0000FFFFu);
    effect->Release();
    texture->Release();
}

TEST_F(TextureRenderTest, DdsCubeFacesAreSampledByDirection) {
    DdsShape shape;
    shape.caps2 = 0xFE00;
    // Six faces of 64 bytes: 4 × 4 texels of 4 bytes, with no smaller levels.
    auto file = ddsFile(shape, 6 * 64);
    // The faces are stored in the order +x, -x, +y, -y, +z, -z, matching directions below. The
    // file holds B, G, R, A while expected is written as RGBA, so {0, 0, 255, 255} on the first
    // face reads back as 0xFF0000FF.
    const std::uint8_t faceColours[6][4] = {{0, 0, 255, 255},   {0, 255, 0, 255},
                                            {255, 0, 0, 255},   {0, 255, 255, 255},
                                            {255, 0, 255, 255}, {255, 255, 0, 255}}; // B, G, R, A
    for (int face = 0; face < 6; ++face)
        for (int texel = 0; texel < 16; ++texel)
            std::memcpy(file.data() + ddsHeader + face * 64 + texel * 4, faceColours[face], 4);
    IDirect3DCubeTexture9* cube = nullptr;
    ASSERT_EQ(
        D3DXCreateCubeTextureFromFileInMemory(device, file.data(), static_cast<UINT>(file.size()), &cube),
        D3D_OK);
    ID3DXEffect* effect = createEffect(
        samplingEffect("TextureCube cubeTex; float4 direction;", "return cubeTex.Sample(s, direction.xyz);"));
    ASSERT_NE(effect, nullptr);
    effect->SetTexture("cubeTex", cube);
    const D3DXVECTOR4 directions[6] = {{1, 0, 0, 0},  {-1, 0, 0, 0}, {0, 1, 0, 0},
                                       {0, -1, 0, 0}, {0, 0, 1, 0},  {0, 0, -1, 0}};
    const std::uint32_t expected[6] = {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu,
                                       0xFFFF00FFu, 0xFF00FFFFu, 0x00FFFFFFu};
    for (int face = 0; face < 6; ++face) {
        // The direction is the same across the whole quad, so one pixel is enough to identify the
        // face.
        effect->SetVector("direction", &directions[face]);
        drawTechnique(effect, "T");
        EXPECT_EQ(backBufferPixel(32, 32), expected[face]) << "face " << face;
    }
    effect->Release();
    cube->Release();
}

TEST_F(TextureRenderTest, DdsVolumeSlicesAreSampledByDepth) {
    DdsShape shape;
    shape.caps2 = 0x200000;
    shape.depth = 4;
    shape.pixelFlags = 0x20000;
    // One byte per texel makes a slice of 4 × 4 texels 16 bytes and the four slices 64.
    shape.bitCount = 8;
    shape.masks[0] = 0xFF;
    shape.masks[1] = shape.masks[2] = shape.masks[3] = 0;
    auto file = ddsFile(shape, 64);
    // The slices hold 0, 85, 170 and 255, evenly spaced over the byte range, so a wrong slice is
    // easy to tell.
    for (int slice = 0; slice < 4; ++slice)
        std::memset(file.data() + ddsHeader + slice * 16, slice * 85, 16);
    IDirect3DVolumeTexture9* volume = nullptr;
    ASSERT_EQ(
        D3DXCreateVolumeTextureFromFileInMemory(device, file.data(), static_cast<UINT>(file.size()), &volume),
        D3D_OK);
    EXPECT_EQ(volume->GetLevelCount(), 3u);
    ID3DXEffect* effect =
        createEffect(samplingEffect("Texture3D vol; float w;", "return vol.Sample(s, float3(i.uv.xy, w));"));
    ASSERT_NE(effect, nullptr);
    effect->SetTexture("vol", volume);
    for (int slice = 0; slice < 4; ++slice) {
        // Aims at the middle of a slice: 0.125, 0.375, 0.625 and 0.875. On a boundary such as
        // 0.25, rounding could pick either neighbour.
        effect->SetFloat("w", (static_cast<float>(slice) + 0.5f) / 4.0f);
        drawTechnique(effect, "T");
        EXPECT_EQ(red(backBufferPixel(32, 32)), slice * 85) << "slice " << slice;
    }
    effect->Release();
    volume->Release();
}

TEST_F(TextureRenderTest, DxtFilesBecomeDecodedTextures) {
    DdsShape shape;
    shape.pixelFlags = 0;
    shape.fourCC = makeFourCC("DXT1");
    shape.bitCount = 0;
    // One DXT1 block takes 8 bytes and covers 4 × 4 texels.
    auto file = ddsFile(shape, 8);
    const std::uint8_t block[8] = {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0}; // every texel pure red
    std::memcpy(file.data() + ddsHeader, block, 8);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(
        D3DXCreateTextureFromFileInMemory(device, file.data(), static_cast<UINT>(file.size()), &texture),
        D3D_OK);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    // The texture must hold plain 32-bit texels, not compressed blocks, which is why the bytes
    // read below are B, G, R, A of the first texel.
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    D3DLOCKED_RECT rect{};
    ASSERT_EQ(texture->LockRect(0, &rect, nullptr, D3DLOCK_READONLY), D3D_OK);
    const auto* texels = static_cast<const std::uint8_t*>(rect.pBits);
    EXPECT_EQ((std::vector<int>{texels[0], texels[1], texels[2], texels[3]}),
              (std::vector<int>{0, 0, 255, 255}));
    texture->UnlockRect(0);
    texture->Release();
}

TEST_F(TextureRenderTest, MalformedOrMismatchedFilesCreateNothing) {
    const auto png = redOverBlue();
    DdsShape cubeShape;
    cubeShape.caps2 = 0xFE00;
    const auto cube = ddsFile(cubeShape, 6 * 64);
    // This file has the full 64 bytes and serves as a well-formed 2D image; its case fails for the
    // kind of texture requested, not for its content.
    const auto flat = ddsFile({}, 64);
    // Ten bytes of texel data where the shape needs 64.
    const auto truncated = ddsFile({}, 10);
    std::vector<std::uint8_t> cutPng(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    const std::vector<std::uint8_t> garbage(300, 0x5A);
    const struct {
        const char* exercises;
        // Points at the local vectors above, which must outlive the table.
        const std::vector<std::uint8_t>* file;
        int kind; // 0 2D, 1 cube, 2 volume
    } cases[] = {
        {"truncated DDS", &truncated, 0}, {"half a PNG", &cutPng, 0},    {"neither DDS nor PNG", &garbage, 0},
        {"cube file as 2D", &cube, 0},    {"2D file as cube", &flat, 1}, {"PNG as volume", &png, 2},
    };
    for (const auto& c : cases) {
        const UINT size = static_cast<UINT>(c.file->size());
        HRESULT result = D3D_OK;
        // A non-null marker that is not dereferenced. Finding nullptr afterwards proves that the
        // failing call cleared the output pointer instead of leaving it alone.
        void* made = reinterpret_cast<void*>(1);
        if (c.kind == 0)
            result = D3DXCreateTextureFromFileInMemory(device, c.file->data(), size,
                                                       reinterpret_cast<IDirect3DTexture9**>(&made));
        else if (c.kind == 1)
            result = D3DXCreateCubeTextureFromFileInMemory(device, c.file->data(), size,
                                                           reinterpret_cast<IDirect3DCubeTexture9**>(&made));
        else
            result = D3DXCreateVolumeTextureFromFileInMemory(
                device, c.file->data(), size, reinterpret_cast<IDirect3DVolumeTexture9**>(&made));
        EXPECT_EQ(result, D3DXERR_INVALIDDATA) << c.exercises;
        EXPECT_EQ(made, nullptr) << c.exercises;
    }
    IDirect3DTexture9* none = nullptr;
    // A null data pointer is a bad argument and gets a different error from unreadable content.
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(device, nullptr, 10, &none), D3DERR_INVALIDCALL);
}

TEST_F(TextureRenderTest, CreatedTexturesTakeTheirChainsAndFilterAverages) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3DXCreateTexture(device, 8, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    // Passing 0 levels asks for the full chain: 8 × 4, 4 × 2, 2 × 1 and 1 × 1.
    EXPECT_EQ(texture->GetLevelCount(), 4u);
    D3DLOCKED_RECT rect{};
    ASSERT_EQ(texture->LockRect(0, &rect, nullptr, 0), D3D_OK);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            // Rows are stepped by Pitch, which may be larger than the 32 bytes of texels in a row.
            auto* texel = static_cast<std::uint8_t*>(rect.pBits) + y * rect.Pitch + x * 4;
            // In this checkerboard each 2 × 2 block holds two texels of 200 and two of 100. Level
            // 1 is therefore 150 throughout, and the smaller levels stay at 150.
            const std::uint8_t v = (x + y) % 2 == 0 ? 200 : 100;
            texel[0] = texel[1] = texel[2] = v;
            texel[3] = 255;
        }
    texture->UnlockRect(0);
    // Level 0 is the source for the rest of the chain, so it has to be filled and unlocked first.
    ASSERT_EQ(D3DXFilterTexture(texture, nullptr, 0, D3DX_FILTER_LINEAR), D3D_OK);
    for (UINT level = 1; level < 4; ++level) {
        ASSERT_EQ(texture->LockRect(level, &rect, nullptr, D3DLOCK_READONLY), D3D_OK);
        EXPECT_EQ(static_cast<const std::uint8_t*>(rect.pBits)[0], 150) << "level " << level;
        texture->UnlockRect(level);
    }
    texture->Release();

    IDirect3DVolumeTexture9* volume = nullptr;
    ASSERT_EQ(D3DXCreateVolumeTexture(device, 4, 4, 4, 0, 0, D3DFMT_R32F, D3DPOOL_MANAGED, &volume), D3D_OK);
    EXPECT_EQ(volume->GetLevelCount(), 3u);
    D3DLOCKED_BOX box{};
    ASSERT_EQ(volume->LockBox(0, &box, nullptr, 0), D3D_OK);
    // The two front slices hold -2 and the two back ones 6. Level 1 keeps one slice of each, and
    // level 2 averages them to (-2 + 6) / 2 = 2. Both pitches count bytes, so the cast to float
    // comes after the offset.
    for (int z = 0; z < 4; ++z)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                reinterpret_cast<float*>(static_cast<std::uint8_t*>(box.pBits) + z * box.SlicePitch +
                                         y * box.RowPitch)[x] = z < 2 ? -2.0f : 6.0f;
    volume->UnlockBox(0);
    ASSERT_EQ(D3DXFilterTexture(volume, nullptr, 0, D3DX_FILTER_LINEAR), D3D_OK);
    ASSERT_EQ(volume->LockBox(2, &box, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(*static_cast<const float*>(box.pBits), 2.0f); // values outside 0 … 1 average exactly
    volume->UnlockBox(2);
    volume->Release();

    IDirect3DTexture9* autogen = nullptr;
    ASSERT_EQ(D3DXCreateTexture(device, 16, 16, 1, D3DUSAGE_AUTOGENMIPMAP, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
                                &autogen),
              D3D_OK);
    // Level 0 is a valid source on a texture that generates its own mip levels, while level 5 is
    // refused.
    EXPECT_EQ(D3DXFilterTexture(autogen, nullptr, 0, D3DX_FILTER_LINEAR), D3D_OK);
    EXPECT_EQ(D3DXFilterTexture(autogen, nullptr, 5, D3DX_FILTER_LINEAR), D3DERR_INVALIDCALL);
    autogen->Release();
    EXPECT_EQ(D3DXFilterTexture(nullptr, nullptr, 0, 0), D3DERR_INVALIDCALL);
}

TEST_F(TextureRenderTest, FontIsCreatedWithItsDescriptionAndReleased) {
    ID3DXFont* font = nullptr;
    ASSERT_EQ(D3DXCreateFontW(device, 40, 0, 400, 1, FALSE, 1, 0, 4, 0, L"Arial", &font), D3D_OK);
    D3DXFONT_DESCW desc{};
    ASSERT_EQ(font->GetDescW(&desc), D3D_OK);
    EXPECT_EQ(desc.Height, 40);
    EXPECT_EQ(desc.Weight, 400u);
    EXPECT_EQ(desc.Quality, 4);
    EXPECT_EQ(std::wstring(desc.FaceName), L"Arial");
    IDirect3DDevice9* owner = nullptr;
    ASSERT_EQ(font->GetDevice(&owner), D3D_OK);
    EXPECT_EQ(owner, device);
    // GetDevice hands out a reference of its own, which has to be given back.
    owner->Release();
    // A count of 0 shows that this was the last reference to the font.
    EXPECT_EQ(font->Release(), 0u);
    // A height of 0 is refused. font still holds the old address at this point, so the check for
    // null below shows that the failing call clears it.
    EXPECT_EQ(D3DXCreateFontW(device, 0, 0, 400, 1, FALSE, 1, 0, 4, 0, L"Arial", &font), D3DERR_INVALIDCALL);
    EXPECT_EQ(font, nullptr);
}

} // namespace
