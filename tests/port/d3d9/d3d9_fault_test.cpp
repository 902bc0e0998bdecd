// The device that fails chosen calls (d3d9_fault.h): which call of a kind fails, what it returns, and
// that it hands out nothing. One table row per kind of call (three for the texture locks).

#include "offscreen_device.h"

#include <d3d9_fault.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

namespace {

using d3d9port::FaultCall;

// The objects a call needs, made before any fault is armed.
struct Objects {
    // Borrowed from the fixture's OffscreenDevice, as is the device below. TearDown must not
    // release either of them.
    IDirect3D9* direct3d;
    IDirect3DDevice9* device;
    // A spare window for the createDevice row. The fixture owns it and the five resources below.
    HWND window;
    IDirect3DVertexBuffer9* vertices;
    IDirect3DIndexBuffer9* indices;
    IDirect3DTexture9* texture;
    IDirect3DCubeTexture9* cube;
    IDirect3DVolumeTexture9* volume;
};

// One call of a kind: its result, and whether its out-pointer came back non-null. What a successful
// call made is released (locks unlocked) at once.
struct Outcome {
    HRESULT result;
    // Calls without an out-pointer set this from a field they fill, or to false when they fill
    // nothing.
    bool handedOut;
};

// The out-pointer starts as a non-null stand-in, so that a call which leaves it alone shows.
std::byte standIn;

// Runs a creating or getting call and reports what became of its out-pointer. T is named by the
// caller because it cannot be deduced from the lambda. The reference gained on success is dropped
// here, so a row can be run again and again without piling up objects.
template <class T, class Call>
Outcome made(Call call) {
    // This pointer is only compared with null unless the call succeeds, so nothing is ever called
    // through the address of standIn after a failure.
    T* object = reinterpret_cast<T*>(&standIn);
    const HRESULT result = call(&object);
    if (SUCCEEDED(result) && object != nullptr)
        object->Release();
    // Only the pointer's value is tested after the Release; the object may no longer exist.
    return {result, object != nullptr};
}

// A declaration of one position element. D3DDECL_END closes the list, which
// CreateVertexDeclaration reads without being given a length.
const D3DVERTEXELEMENT9 oneElement[] = {
    {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END()};

// Ties a kind of call to the result its fault must produce and to a way of making that call. The
// call has to succeed on a device without faults and leave the shared objects as it found them,
// since the tests repeat it.
struct FaultRow {
    FaultCall kind;
    HRESULT failure;
    std::function<Outcome(Objects&)> call;
};

// The last test takes the vertex buffer and index buffer rows as rows[0] and rows[1], so these two
// must stay first.
const FaultRow rows[] = {
    {FaultCall::createVertexBuffer, D3DERR_OUTOFVIDEOMEMORY,
     [](Objects& o) {
         return made<IDirect3DVertexBuffer9>([&](IDirect3DVertexBuffer9** out) {
             return o.device->CreateVertexBuffer(64, 0, 0, D3DPOOL_DEFAULT, out, nullptr);
         });
     }},
    {FaultCall::createIndexBuffer, D3DERR_OUTOFVIDEOMEMORY,
     [](Objects& o) {
         return made<IDirect3DIndexBuffer9>([&](IDirect3DIndexBuffer9** out) {
             return o.device->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, out, nullptr);
         });
     }},
    {FaultCall::createTexture, D3DERR_OUTOFVIDEOMEMORY,
     [](Objects& o) {
         return made<IDirect3DTexture9>([&](IDirect3DTexture9** out) {
             return o.device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, out, nullptr);
         });
     }},
    {FaultCall::createCubeTexture, D3DERR_OUTOFVIDEOMEMORY,
     [](Objects& o) {
         return made<IDirect3DCubeTexture9>([&](IDirect3DCubeTexture9** out) {
             return o.device->CreateCubeTexture(8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, out, nullptr);
         });
     }},
    {FaultCall::createVolumeTexture, D3DERR_OUTOFVIDEOMEMORY,
     [](Objects& o) {
         return made<IDirect3DVolumeTexture9>([&](IDirect3DVolumeTexture9** out) {
             return o.device->CreateVolumeTexture(8, 8, 8, 1, 0, D3DFMT_L8, D3DPOOL_MANAGED, out, nullptr);
         });
     }},
    {FaultCall::createRenderTarget, D3DERR_OUTOFVIDEOMEMORY,
     [](Objects& o) {
         return made<IDirect3DSurface9>([&](IDirect3DSurface9** out) {
             return o.device->CreateRenderTarget(8, 8, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, out,
                                                 nullptr);
         });
     }},
    {FaultCall::createDepthStencilSurface, D3DERR_OUTOFVIDEOMEMORY,
     [](Objects& o) {
         return made<IDirect3DSurface9>([&](IDirect3DSurface9** out) {
             return o.device->CreateDepthStencilSurface(8, 8, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, TRUE, out,
                                                        nullptr);
         });
     }},
    {FaultCall::createVertexDeclaration, D3DERR_INVALIDCALL,
     [](Objects& o) {
         return made<IDirect3DVertexDeclaration9>([&](IDirect3DVertexDeclaration9** out) {
             return o.device->CreateVertexDeclaration(oneElement, out);
         });
     }},
    {FaultCall::lockVertexBuffer, D3DERR_INVALIDCALL,
     [](Objects& o) {
         // Starts non-null for the same reason as standIn: a failing Lock has to write null for
         // handedOut to become false.
         void* data = reinterpret_cast<void*>(1);
         // Offset 0 with size 0 locks the whole buffer.
         const HRESULT result = o.vertices->Lock(0, 0, &data, 0);
         if (SUCCEEDED(result))
             o.vertices->Unlock();
         return Outcome{result, data != nullptr};
     }},
    {FaultCall::lockIndexBuffer, D3DERR_INVALIDCALL,
     [](Objects& o) {
         void* data = reinterpret_cast<void*>(1);
         const HRESULT result = o.indices->Lock(0, 0, &data, 0);
         if (SUCCEEDED(result))
             o.indices->Unlock();
         return Outcome{result, data != nullptr};
     }},
    {FaultCall::lockTexture, D3DERR_INVALIDCALL,
     [](Objects& o) {
         // Both fields start at 1, so a failing LockRect must clear the pitch as well as the
         // pointer. Either one left over counts as something handed out.
         D3DLOCKED_RECT locked{1, reinterpret_cast<void*>(1)};
         const HRESULT result = o.texture->LockRect(0, &locked, nullptr, 0);
         if (SUCCEEDED(result))
             o.texture->UnlockRect(0);
         return Outcome{result, locked.pBits != nullptr || locked.Pitch != 0};
     }},
    {FaultCall::lockTexture, D3DERR_INVALIDCALL,
     [](Objects& o) {
         D3DLOCKED_RECT locked{1, reinterpret_cast<void*>(1)};
         const HRESULT result = o.cube->LockRect(D3DCUBEMAP_FACE_NEGATIVE_Y, 0, &locked, nullptr, 0);
         // The unlock has to name the same face and level as the lock, or the face would stay
         // locked for the next call.
         if (SUCCEEDED(result))
             o.cube->UnlockRect(D3DCUBEMAP_FACE_NEGATIVE_Y, 0);
         return Outcome{result, locked.pBits != nullptr || locked.Pitch != 0};
     }},
    {FaultCall::lockTexture, D3DERR_INVALIDCALL,
     [](Objects& o) {
         // A box has two pitches besides the pointer, and all three must be cleared on failure.
         D3DLOCKED_BOX locked{1, 1, reinterpret_cast<void*>(1)};
         const HRESULT result = o.volume->LockBox(0, &locked, nullptr, 0);
         if (SUCCEEDED(result))
             o.volume->UnlockBox(0);
         return Outcome{result, locked.pBits != nullptr || locked.RowPitch != 0 || locked.SlicePitch != 0};
     }},
    {FaultCall::getSurfaceLevel, D3DERR_INVALIDCALL,
     [](Objects& o) {
         // GetSurfaceLevel adds a reference for the caller. The Release in made gives it back, so
         // the texture can still be freed in TearDown.
         return made<IDirect3DSurface9>(
             [&](IDirect3DSurface9** out) { return o.texture->GetSurfaceLevel(0, out); });
     }},
    {FaultCall::getCubeMapSurface, D3DERR_INVALIDCALL,
     [](Objects& o) {
         return made<IDirect3DSurface9>([&](IDirect3DSurface9** out) {
             return o.cube->GetCubeMapSurface(D3DCUBEMAP_FACE_POSITIVE_Z, 0, out);
         });
     }},
    {FaultCall::getBackBuffer, D3DERR_INVALIDCALL,
     [](Objects& o) {
         return made<IDirect3DSurface9>([&](IDirect3DSurface9** out) {
             return o.device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, out);
         });
     }},
    {FaultCall::getRenderTarget, D3DERR_NOTFOUND,
     [](Objects& o) {
         return made<IDirect3DSurface9>(
             [&](IDirect3DSurface9** out) { return o.device->GetRenderTarget(0, out); });
     }},
    {FaultCall::getDepthStencilSurface, D3DERR_NOTFOUND,
     [](Objects& o) {
         // Succeeds only while a depth surface is bound, so this row relies on the offscreen
         // device having one.
         return made<IDirect3DSurface9>(
             [&](IDirect3DSurface9** out) { return o.device->GetDepthStencilSurface(out); });
     }},
    {FaultCall::getDeviceCaps, D3DERR_INVALIDCALL,
     [](Objects& o) {
         // Starts from zero, the other way round from the locks: a non-zero shader version shows
         // that the call filled the structure, and a failing call must leave it zero.
         D3DCAPS9 caps{};
         const HRESULT result = o.device->GetDeviceCaps(&caps);
         return Outcome{result, caps.PixelShaderVersion != 0};
     }},
    {FaultCall::getAdapterDisplayMode, D3DERR_INVALIDCALL,
     [](Objects& o) {
         // As with the caps, a width other than 0 means that the mode was written.
         D3DDISPLAYMODE mode{};
         const HRESULT result = o.direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
         return Outcome{result, mode.Width != 0};
     }},
    {FaultCall::checkDeviceType, D3DERR_NOTAVAILABLE,
     [](Objects& o) {
         // The result is all this call gives back, so handedOut is fixed at false and the first
         // test excuses this kind.
         return Outcome{o.direct3d->CheckDeviceType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8,
                                                    D3DFMT_X8R8G8B8, TRUE),
                        false};
     }},
    {FaultCall::createDevice, D3DERR_NOTAVAILABLE,
     [](Objects& o) {
         // Built anew on each call, because CreateDevice may write to the parameters it is given.
         D3DPRESENT_PARAMETERS parameters{};
         parameters.BackBufferWidth = 8;
         parameters.BackBufferHeight = 8;
         parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
         parameters.BackBufferCount = 1;
         parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
         parameters.hDeviceWindow = o.window;
         parameters.Windowed = TRUE;
         // Makes a second device next to the fixture's own and releases it at once.
         return made<IDirect3DDevice9>([&](IDirect3DDevice9** out) {
             return o.direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, o.window,
                                             D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, out);
         });
     }},
};

// Builds one object of each sort the rows need while nothing is armed yet. The faults are armed
// later by each test, so a failure in SetUp is never an intended one.
class FailingDevice : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the device and the window are created, as both depend on the video
        // setup.
        d3d9test::useOffscreenVideo();
        ASSERT_TRUE(offscreen.create(16, 16));
        objects.direct3d = offscreen.direct3d;
        objects.device = offscreen.device;
        objects.window = d3d9test::createWindow(8, 8);
        IDirect3DDevice9* device = offscreen.device;
        ASSERT_EQ(device->CreateVertexBuffer(64, 0, 0, D3DPOOL_DEFAULT, &objects.vertices, nullptr), D3D_OK);
        ASSERT_EQ(
            device->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &objects.indices, nullptr),
            D3D_OK);
        // The textures are in the managed pool because D3D9 refuses to lock a default-pool texture
        // that is not dynamic, and the lock rows need to succeed.
        ASSERT_EQ(
            device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &objects.texture, nullptr),
            D3D_OK);
        ASSERT_EQ(
            device->CreateCubeTexture(8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &objects.cube, nullptr),
            D3D_OK);
        ASSERT_EQ(
            device->CreateVolumeTexture(8, 8, 8, 1, 0, D3DFMT_L8, D3DPOOL_MANAGED, &objects.volume, nullptr),
            D3D_OK);
    }
    void TearDown() override {
        // TearDown also runs when an ASSERT has cut SetUp short, so some of these may still be
        // null. The device itself is destroyed later, with the fixture's members.
        for (IUnknown* object : std::initializer_list<IUnknown*>{
                 objects.vertices, objects.indices, objects.texture, objects.cube, objects.volume})
            if (object != nullptr)
                object->Release();
        if (objects.window != nullptr)
            DestroyWindow(objects.window);
    }

    d3d9port::FaultScope faults; // made before the device, gone after it: no fault outlives the test
    d3d9test::OffscreenDevice offscreen;
    // The braces set every pointer to null, which TearDown relies on to tell what was made.
    Objects objects{};
};

} // namespace

// Armed on the second call from now for two calls: the first succeeds, the next two fail with the
// kind's result and hand out nothing, the fourth succeeds again.
TEST_F(FailingDevice, FailsTheChosenCallsOfEachKindAndNoOthers) {
    // Three rows share the lockTexture kind. Each row uses up its fault by its third armed call,
    // so the next row's reference call meets a device that fails nothing.
    for (const FaultRow& row : rows) {
        SCOPED_TRACE(d3d9port::faultCallName(row.kind));
        // Run before arming, to show that the row works by itself and to record what a successful
        // call hands out.
        const Outcome reference = row.call(objects);
        ASSERT_EQ(reference.result, D3D_OK) << "the call succeeds on the device that fails nothing";
        EXPECT_TRUE(reference.handedOut || row.kind == FaultCall::checkDeviceType) << "the only one without";
        d3d9port::failCalls(row.kind, 2, 2);
        // Counts are compared as a difference because the reference call, the fixture and earlier
        // rows have already added to them. The four calls are one success, two failures and one
        // success: failed calls count too.
        const unsigned long before = d3d9port::callCount(row.kind);
        EXPECT_EQ(row.call(objects).result, D3D_OK);
        for (int failing = 0; failing < 2; ++failing) {
            const Outcome failed = row.call(objects);
            EXPECT_EQ(failed.result, row.failure);
            EXPECT_FALSE(failed.handedOut);
        }
        const Outcome after = row.call(objects);
        EXPECT_EQ(after.result, D3D_OK);
        EXPECT_EQ(after.handedOut, reference.handedOut);
        EXPECT_EQ(d3d9port::callCount(row.kind) - before, 4u);
    }
}

TEST_F(FailingDevice, EveryCallFailsUntilTheFaultsAreCleared) {
    for (const FaultRow& row : rows) {
        SCOPED_TRACE(d3d9port::faultCallName(row.kind));
        d3d9port::failEveryCall(row.kind);
        // Three failures in a row show that the fault does not run out after one or two calls.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(row.call(objects).result, row.failure);
        d3d9port::clearFaults();
        EXPECT_EQ(row.call(objects).result, D3D_OK);
    }
}

// A fault on one kind leaves the others alone, and arming a kind again replaces its fault.
TEST_F(FailingDevice, KindsAreArmedApartAndReplaceTheirFault) {
    d3d9port::failEveryCall(FaultCall::createIndexBuffer);
    EXPECT_EQ(rows[0].call(objects).result, D3D_OK) << "vertex buffers";
    // Without a third argument one call fails. The earlier fault must be gone for the first call
    // to succeed: of the three calls below only the second fails.
    d3d9port::failCalls(FaultCall::createIndexBuffer, 2);
    EXPECT_EQ(rows[1].call(objects).result, D3D_OK);
    EXPECT_EQ(rows[1].call(objects).result, D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(rows[1].call(objects).result, D3D_OK);
}
