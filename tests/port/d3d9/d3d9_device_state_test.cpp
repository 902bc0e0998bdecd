// Device state without pixels: storage, defaults, reference counts, creation failures, locks.

#include "offscreen_device.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Gives each test a fresh 64 x 32 device and checks at the end that its reference count falls to
// 0. A test that forgets to release an object which holds the device fails in TearDown, even if
// its own checks passed. One test releases the device itself, so a second releaseDevice has to
// return 0 as well.
class DeviceState : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(offscreen.create(64, 32)); }
    void TearDown() override {
        EXPECT_EQ(offscreen.releaseDevice(), 0u) << "an object still holds the device";
    }

    d3d9test::OffscreenDevice offscreen;
    // This is a reference to the member above, so it shows the pointer that create stores later in
    // SetUp. It has to be declared after offscreen, because it is bound to a part of it.
    IDirect3DDevice9*& device = offscreen.device;
};

TEST_F(DeviceState, ReportsPixelShaderThreeAndFourTargets) {
    D3DCAPS9 caps{};
    ASSERT_EQ(device->GetDeviceCaps(&caps), D3D_OK);
    EXPECT_EQ(caps.PixelShaderVersion, D3DPS_VERSION(3, 0));
    // Follows from the exact check above as long as the version macro extracts the major number,
    // here 3.
    EXPECT_GE(D3DSHADER_VERSION_MAJOR(caps.PixelShaderVersion), 2u);
    EXPECT_EQ(caps.NumSimultaneousRTs, 4u);
    EXPECT_GE(caps.MaxTextureWidth, 2048u);
}

TEST_F(DeviceState, StartsWithDirect3DDefaultsAndStoresStates) {
    DWORD value = 0;
    // These are read before the test sets anything. The colour write mask 0xF means all four
    // channels, and target 3 has a state of its own that must start out the same.
    const std::pair<D3DRENDERSTATETYPE, DWORD> defaults[] = {
        {D3DRS_ZENABLE, D3DZB_TRUE},      {D3DRS_ZWRITEENABLE, TRUE},       {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
        {D3DRS_CULLMODE, D3DCULL_CCW},    {D3DRS_FILLMODE, D3DFILL_SOLID},  {D3DRS_SRCBLEND, D3DBLEND_ONE},
        {D3DRS_DESTBLEND, D3DBLEND_ZERO}, {D3DRS_ALPHABLENDENABLE, FALSE},  {D3DRS_COLORWRITEENABLE, 0xF},
        {D3DRS_COLORWRITEENABLE3, 0xF},   {D3DRS_LIGHTING, TRUE},           {D3DRS_BLENDOP, D3DBLENDOP_ADD},
        {D3DRS_STENCILMASK, 0xFFFFFFFF},  {D3DRS_SCISSORTESTENABLE, FALSE},
    };
    for (const auto& [state, expected] : defaults) {
        ASSERT_EQ(device->GetRenderState(state, &value), D3D_OK);
        EXPECT_EQ(value, expected) << "render state " << state;
    }
    // Both new values differ from the defaults checked above, so a set call that stored nothing
    // would be noticed.
    ASSERT_EQ(device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(device->SetRenderState(D3DRS_ZFUNC, D3DCMP_GREATER), D3D_OK);
    device->GetRenderState(D3DRS_LIGHTING, &value);
    EXPECT_EQ(value, DWORD(FALSE));
    device->GetRenderState(D3DRS_ZFUNC, &value);
    EXPECT_EQ(value, DWORD(D3DCMP_GREATER));
    EXPECT_EQ(device->SetRenderState(D3DRENDERSTATETYPE(D3DRS_COUNT_PORT), 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->GetRenderState(D3DRS_ZFUNC, nullptr), D3DERR_INVALIDCALL);

    // Sampler 3 has not been touched, so these are its starting values: point filtering and
    // wrapped addresses.
    ASSERT_EQ(device->GetSamplerState(3, D3DSAMP_MINFILTER, &value), D3D_OK);
    EXPECT_EQ(value, DWORD(D3DTEXF_POINT));
    device->GetSamplerState(3, D3DSAMP_ADDRESSU, &value);
    EXPECT_EQ(value, DWORD(D3DTADDRESS_WRAP));
    ASSERT_EQ(device->SetSamplerState(15, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR), D3D_OK);
    device->GetSamplerState(15, D3DSAMP_MAGFILTER, &value);
    EXPECT_EQ(value, DWORD(D3DTEXF_LINEAR));
    // Samplers are numbered 0 to 15, so the call above used the last one and 16 is the first to be
    // refused.
    EXPECT_EQ(device->SetSamplerState(16, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR), D3DERR_INVALIDCALL);
}

TEST_F(DeviceState, HandsOutTheBackBufferAndTheAutomaticDepthSurface) {
    // Each successful getter hands the caller a reference, which is why three releases follow at
    // the end although back and target are the same object.
    IDirect3DSurface9* target = nullptr;
    IDirect3DSurface9* depth = nullptr;
    ASSERT_EQ(device->GetRenderTarget(0, &target), D3D_OK);
    ASSERT_EQ(device->GetDepthStencilSurface(&depth), D3D_OK);
    D3DSURFACE_DESC desc{};
    target->GetDesc(&desc);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(desc.Width, 64u);
    EXPECT_EQ(desc.Height, 32u);
    depth->GetDesc(&desc);
    EXPECT_EQ(desc.Format, D3DFMT_D24S8);
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    EXPECT_EQ(back, target);
    // Starting from a valid pointer shows that the failed call for an unbound target sets the
    // output to null.
    IDirect3DSurface9* none = target;
    EXPECT_EQ(device->GetRenderTarget(1, &none), D3DERR_NOTFOUND);
    EXPECT_EQ(none, nullptr);
    // Target 0 must stay bound, while the others may be set to null. Index 4 is beyond the four
    // targets 0 to 3, and a depth surface cannot serve as a colour target.
    EXPECT_EQ(device->SetRenderTarget(0, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetRenderTarget(4, target), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetRenderTarget(1, depth), D3DERR_INVALIDCALL);
    back->Release();
    depth->Release();
    target->Release();
}

TEST_F(DeviceState, CountsReferencesOfTexturesAndTheirSurfaces) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                    &texture, nullptr),
              D3D_OK);
    IDirect3DSurface9* surface = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &surface), D3D_OK);
    IDirect3DSurface9* again = nullptr;
    texture->GetSurfaceLevel(0, &again);
    EXPECT_EQ(again, surface) << "one surface object per level";
    // Dropping the second surface reference leaves two counts: one from creating the texture and
    // one from the surface. The AddRef below then makes it 3.
    again->Release();
    // A surface counts for its texture, as in Direct3D.
    EXPECT_EQ(texture->AddRef(), 3u);
    texture->Release();
    ASSERT_EQ(device->SetTexture(0, texture), D3D_OK);
    ASSERT_EQ(device->SetRenderTarget(1, surface), D3D_OK);
    // The surface reports the texture's shared count. Before this call it was 4, and giving up the
    // program's surface reference leaves 3.
    EXPECT_EQ(surface->Release(), 3u); // texture, device's texture binding, device's target binding
    EXPECT_EQ(device->SetTexture(0, nullptr), D3D_OK);
    EXPECT_EQ(device->SetRenderTarget(1, nullptr), D3D_OK);
    IDirect3DDevice9* owner = nullptr;
    ASSERT_EQ(texture->GetDevice(&owner), D3D_OK);
    EXPECT_EQ(owner, device);
    // GetDevice added a reference for the caller. Without this release the count checked in
    // TearDown would not reach 0.
    owner->Release();
    // Both bindings were undone above, so the program's own reference is the last one and the
    // texture ends here.
    EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(DeviceState, ObjectsOutliveTheProgramsDeviceReference) {
    IDirect3DVertexBuffer9* buffer = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(64, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &buffer, nullptr),
              D3D_OK);
    // Binding the buffer makes the device one of its users. The final release below can only give
    // 0 if the device gave up that binding when it was released.
    device->SetStreamSource(0, buffer, 0, 16);
    // The result counts the program's references to the device. It falls to 0 although the buffer
    // is alive and, as the lock shows, still works.
    EXPECT_EQ(offscreen.releaseDevice(), 0u);
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK) << "the GL context lives while the buffer does";
    std::memset(data, 0, 64);
    EXPECT_EQ(buffer->Unlock(), D3D_OK);
    EXPECT_EQ(buffer->Release(), 0u);
}

// Static write-only buffers are locked by mapping the GL buffer, the others through a CPU copy: either
// way a second lock of part of the buffer keeps what the first one wrote elsewhere.
TEST_F(DeviceState, PartialLocksKeepTheRestOfTheBuffer) {
    for (const DWORD usage :
         {DWORD{D3DUSAGE_WRITEONLY}, DWORD{0}, DWORD{D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC}}) {
        SCOPED_TRACE(usage);
        IDirect3DVertexBuffer9* buffer = nullptr;
        ASSERT_EQ(device->CreateVertexBuffer(64, usage, 0, D3DPOOL_DEFAULT, &buffer, nullptr), D3D_OK);
        void* data = nullptr;
        // Offset 0 with size 0 locks the whole buffer, so all 64 bytes may be written.
        ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
        std::memset(data, 0x11, 64);
        ASSERT_EQ(buffer->Unlock(), D3D_OK);
        // This locks bytes 16 to 23, and the returned pointer addresses byte 16, not the start of
        // the buffer.
        ASSERT_EQ(buffer->Lock(16, 8, &data, 0), D3D_OK);
        std::memset(data, 0x22, 8);
        ASSERT_EQ(buffer->Unlock(), D3D_OK);
        // 60 + 8 = 68 exceeds the 64 bytes. The refused call must not leave the buffer locked,
        // since the next lock has to succeed.
        EXPECT_EQ(buffer->Lock(60, 8, &data, 0), D3DERR_INVALIDCALL); // beyond the end
        ASSERT_EQ(buffer->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
        const auto* bytes = static_cast<const unsigned char*>(data);
        // Bytes 15 and 24 are the neighbours just outside the second lock and 16 and 23 its first
        // and last bytes, so a range that is off by one shows up.
        EXPECT_EQ(bytes[15], 0x11);
        EXPECT_EQ(bytes[16], 0x22);
        EXPECT_EQ(bytes[23], 0x22);
        EXPECT_EQ(bytes[24], 0x11);
        EXPECT_EQ(buffer->Unlock(), D3D_OK);
        EXPECT_EQ(buffer->Release(), 0u);
    }
}

TEST_F(DeviceState, RefusesBadResourcesWithFailureCodes) {
    struct Case {
        const char* what;
        UINT width, height, levels;
        DWORD usage;
        D3DFORMAT format;
        D3DPOOL pool;
    };
    // Each row is meant to fail for the one reason it names. For instance, a 16 x 16 texture has
    // the levels 16, 8, 4, 2 and 1, which makes five, so asking for six is one too many.
    const Case cases[] = {
        {"zero width", 0, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {"beyond the largest texture", 1u << 20, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {"unknown format", 16, 16, 1, 0, D3DFORMAT(12345), D3DPOOL_MANAGED},
        {"more levels than the chain", 16, 16, 6, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {"compressed render target", 16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_DXT1, D3DPOOL_DEFAULT},
        {"managed render target", 16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {"depth format without depth usage", 16, 16, 1, 0, D3DFMT_D24S8, D3DPOOL_DEFAULT},
        {"automatic mipmaps with three levels", 16, 16, 3, D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8,
         D3DPOOL_DEFAULT},
    };
    for (const Case& c : cases) {
        // The dummy address shows that a failed creation sets the output to null. It must not be
        // dereferenced or released.
        IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(std::uintptr_t(1));
        EXPECT_EQ(
            device->CreateTexture(c.width, c.height, c.levels, c.usage, c.format, c.pool, &texture, nullptr),
            D3DERR_INVALIDCALL)
            << c.what;
        EXPECT_EQ(texture, nullptr) << c.what;
    }
    IDirect3DIndexBuffer9* indices = nullptr;
    // An index buffer needs an index format and a length above 0. Each of these two calls breaks
    // one of the rules.
    EXPECT_EQ(device->CreateIndexBuffer(16, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &indices, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device->CreateIndexBuffer(0, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &indices, nullptr),
              D3DERR_INVALIDCALL);
    IDirect3DSurface9* surface = nullptr;
    // A colour format cannot back a depth surface, just as the depth format above could not make
    // an ordinary texture.
    EXPECT_EQ(device->CreateDepthStencilSurface(16, 16, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, TRUE,
                                                &surface, nullptr),
              D3DERR_INVALIDCALL);
    IDirect3DVolumeTexture9* volume = nullptr;
    EXPECT_EQ(device->CreateVolumeTexture(8, 8, 8, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &volume, nullptr),
              D3DERR_INVALIDCALL);
    // Streams are numbered from 0 to 15, so an element that reads from stream 16 makes the whole
    // declaration invalid.
    const D3DVERTEXELEMENT9 badStream[] = {{16, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITION, 0},
                                           D3DDECL_END()};
    IDirect3DVertexDeclaration9* declaration = nullptr;
    EXPECT_EQ(device->CreateVertexDeclaration(badStream, &declaration), D3DERR_INVALIDCALL);
    EXPECT_EQ(declaration, nullptr);
}

TEST_F(DeviceState, LocksWithRowPitchAndKeepsWhatWasNotLocked) {
    IDirect3DTexture9* texture = nullptr;
    // Asking for 0 levels creates the full chain. For 8 x 4 that is 8 x 4, 4 x 2, 2 x 1 and 1 x 1,
    // hence the four levels expected next.
    ASSERT_EQ(device->CreateTexture(8, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture, nullptr), D3D_OK);
    EXPECT_EQ(texture->GetLevelCount(), 4u);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Eight texels of four bytes make 32. With no padding in between, the loop below may index the
    // texels as row * 8 + column.
    EXPECT_EQ(locked.Pitch, 32);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 8; ++column)
            static_cast<std::uint32_t*>(locked.pBits)[row * 8 + column] = D3DCOLOR_ARGB(255, row * 60, 0, 0);
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL) << "already locked";
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    EXPECT_EQ(texture->UnlockRect(0), D3DERR_INVALIDCALL) << "not locked";
    // Right and bottom are exclusive, so this covers row 1 alone. The returned pointer addresses
    // the start of that row, where the first lock wrote a red of 1 * 60.
    const RECT secondRow{0, 1, 8, 2};
    ASSERT_EQ(texture->LockRect(0, &locked, &secondRow, 0), D3D_OK);
    EXPECT_EQ(static_cast<std::uint32_t*>(locked.pBits)[0], D3DCOLOR_ARGB(255, 60, 0, 0))
        << "reads what was there";
    for (int column = 0; column < 8; ++column)
        static_cast<std::uint32_t*>(locked.pBits)[column] = D3DCOLOR_ARGB(255, 0, 0, 255);
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    // The bottom edge of 5 lies beyond the height of 4. Such a rectangle is refused, not cut down
    // to fit.
    const RECT outside{0, 3, 8, 5};
    EXPECT_EQ(texture->LockRect(0, &locked, &outside, 0), D3DERR_INVALIDCALL);

    IDirect3DSurface9* surface = nullptr;
    texture->GetSurfaceLevel(0, &surface);
    const std::vector<std::uint8_t> rgba = d3d9test::readRgba(surface);
    ASSERT_EQ(rgba.size(), 8u * 4u * 4u);
    // Row 0 still holds red 0 and row 1 the blue from the second lock. Row 2 keeps its first value
    // of 2 * 60 = 120, which is 0x78.
    EXPECT_EQ(d3d9test::pixel(rgba, 8, 3, 0), 0x000000FFu);
    EXPECT_EQ(d3d9test::pixel(rgba, 8, 3, 1), 0x0000FFFFu);
    EXPECT_EQ(d3d9test::pixel(rgba, 8, 3, 2), 0x780000FFu);
    surface->Release();
    texture->Release();
}

TEST_F(DeviceState, SettingTargetZeroResetsTheViewportToItsSize) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(20, 10, 1, D3DUSAGE_RENDERTARGET, D3DFMT_R32F, D3DPOOL_DEFAULT, &texture,
                                    nullptr),
              D3D_OK);
    IDirect3DSurface9* surface = nullptr;
    texture->GetSurfaceLevel(0, &surface);
    // Each field differs from what a reset gives, so a field that was left alone would show below.
    D3DVIEWPORT9 viewport{1, 2, 3, 4, 0.25f, 0.5f};
    ASSERT_EQ(device->SetViewport(&viewport), D3D_OK);
    // The viewport set just before must be lost here: it becomes the full 20 x 10 of the new
    // target, with the depth range back at 0 to 1.
    ASSERT_EQ(device->SetRenderTarget(0, surface), D3D_OK);
    device->GetViewport(&viewport);
    EXPECT_EQ(viewport.X, 0u);
    EXPECT_EQ(viewport.Width, 20u);
    EXPECT_EQ(viewport.Height, 10u);
    EXPECT_EQ(viewport.MaxZ, 1.0f);
    // The nearest depth 0.8 is greater than the farthest 0.2, and such a range is refused.
    const D3DVIEWPORT9 inverted{0, 0, 4, 4, 0.8f, 0.2f};
    EXPECT_EQ(device->SetViewport(&inverted), D3DERR_INVALIDCALL);
    IDirect3DSurface9* back = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    // Binding the back buffer again makes the device let go of the texture's surface, so that the
    // two releases below are the last ones.
    device->SetRenderTarget(0, back);
    back->Release();
    surface->Release();
    texture->Release();
}

TEST_F(DeviceState, ClearsDepthOnlyWithADepthSurfaceAndBracketsScenes) {
    // All three parts can be cleared because the device starts with an automatic depth surface
    // that also has stencil bits.
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 0),
              D3D_OK);
    // Without a depth surface, a depth clear is an error and is not silently ignored.
    ASSERT_EQ(device->SetDepthStencilSurface(nullptr), D3D_OK);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    // Scenes must be opened and closed in pairs. An end without a beginning and a second beginning
    // inside an open scene both fail, and the failed second beginning leaves the first scene open
    // to be ended.
    EXPECT_EQ(device->EndScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->EndScene(), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // ShowCursor returns the previous state. The first call sets it to a known value, so the
    // second has to report FALSE.
    device->ShowCursor(FALSE);
    EXPECT_EQ(device->ShowCursor(TRUE), FALSE);
}

TEST_F(DeviceState, StoresStreamsFrequenciesAndDeclarations) {
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {1, 12, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
        D3DDECL_END()};
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(device->CreateVertexDeclaration(elements, &declaration), D3D_OK);
    UINT count = 0;
    // A null array asks for the count alone. The end marker is included, so two elements give 3.
    ASSERT_EQ(declaration->GetDeclaration(nullptr, &count), D3D_OK);
    EXPECT_EQ(count, 3u);
    D3DVERTEXELEMENT9 back[3] = {};
    declaration->GetDeclaration(back, &count);
    EXPECT_EQ(back[1].Offset, 12);
    // Stream 0xFF marks the end element, which shows that the terminator was copied back too.
    EXPECT_EQ(back[2].Stream, 0xFF);
    ASSERT_EQ(device->SetVertexDeclaration(declaration), D3D_OK);
    EXPECT_EQ(device->SetStreamSourceFreq(0, D3DSTREAMSOURCE_INDEXEDDATA | 4225), D3D_OK);
    EXPECT_EQ(device->SetStreamSourceFreq(1, D3DSTREAMSOURCE_INSTANCEDATA | 1), D3D_OK);
    // Stream 0 must not carry instance data. The refused call has to leave the earlier setting in
    // place, which the next read confirms with flag and number still combined.
    EXPECT_EQ(device->SetStreamSourceFreq(0, D3DSTREAMSOURCE_INSTANCEDATA | 1), D3DERR_INVALIDCALL);
    UINT setting = 0;
    device->GetStreamSourceFreq(0, &setting);
    EXPECT_EQ(setting, D3DSTREAMSOURCE_INDEXEDDATA | 4225);
    IDirect3DVertexDeclaration9* current = nullptr;
    device->GetVertexDeclaration(&current);
    EXPECT_EQ(current, declaration);
    // GetVertexDeclaration added a reference. This release and unbinding the declaration below
    // leave the program's own as the last.
    current->Release();
    device->SetVertexDeclaration(nullptr);
    EXPECT_EQ(declaration->Release(), 0u);
    // No index buffer was ever set in this test, so the indexed draw has to be refused with an
    // error code.
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 0, 1), D3DERR_INVALIDCALL)
        << "no indices";
}

} // namespace
