// Particle systems on the started application's device: the buffers they build, the values they
// hand their effect, the failures they report, and the clouds the four effects draw.

#include "tests/assets/started_app.h"

#include "assets/shader_manager.h"
#include "effects/new2_particle_system.h"
#include "platform/random.h"

#include <d3d9_readback.h>
#include <port_com.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using VAREVOZAZ::New2ParticleSystem;
using VAREVOZAZ::ShaderManager;

namespace {

// The blocks the tests sample are given in these pixels: 96 to 159, for example, is the middle 64
// of 256 columns.
constexpr UINT side = 256; // the test picture, square

// One application for the whole program: the resource manager keeps the device of the first one
// started, and the effects it compiled live on that device.
class StartedAppEnvironment : public ::testing::Environment {
public:
    // A failed start is not reported here. It leaves a non-zero initCode, which the fixture below
    // checks before each test.
    void SetUp() override { started = new StartedApp; }
    void TearDown() override {
        delete started;
        started = nullptr;
    }
    static StartedApp* started;
};

StartedApp* StartedAppEnvironment::started = nullptr;
// Built during static initialisation, before main runs the tests. Googletest owns the environment
// once it is registered and deletes it itself, so nothing here may delete it.
const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new StartedAppEnvironment);

// Gives each test the device of the shared application. A fatal failure in SetUp makes googletest
// skip the test body, so the bodies use device without checking it.
class Particles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(StartedAppEnvironment::started, nullptr);
        ASSERT_EQ(StartedAppEnvironment::started->initCode, 0);
        device = StartedAppEnvironment::started->app->direct3dDevice();
    }

    // Borrowed from the application and not released here.
    IDirect3DDevice9* device = nullptr;
};

UINT byteSize(IDirect3DVertexBuffer9* buffer) {
    // Zeroed first, so a GetDesc that fails without writing yields size 0 rather than a random
    // length for readBack.
    D3DVERTEXBUFFER_DESC description{};
    buffer->GetDesc(&description);
    return description.Size;
}

UINT byteSize(IDirect3DIndexBuffer9* buffer) {
    D3DINDEXBUFFER_DESC description{};
    buffer->GetDesc(&description);
    return description.Size;
}

// Copies a whole buffer out as values of T. The byteSize overload follows from the buffer's type,
// and bytes at the end that do not fill a T are dropped. If the lock fails the values stay zero,
// so the caller's comparison decides instead of a crash here.
template <typename T, typename Buffer>
std::vector<T> readBack(Buffer* buffer) {
    std::vector<T> values(byteSize(buffer) / sizeof(T));
    void* data = nullptr;
    if (buffer->Lock(0, 0, &data, D3DLOCK_READONLY) == D3D_OK) {
        std::memcpy(values.data(), data, values.size() * sizeof(T));
        buffer->Unlock();
    }
    return values;
}

// Where values start in the show's one random sequence as randomSigned draws it, or −1.
long long offsetInRandomSequence(const std::vector<float>& values) {
    // The application and earlier systems may already have drawn from the sequence, so the start
    // is unknown. The search gives up after 2²⁵, about 33.5 million, positions.
    constexpr long long searched = 1ll << 25;
    std::mt19937 reference; // the reference generator from its default seed, 5489
    const auto next = [](std::mt19937& generator) {
        return VAREVOZAZ::signedFromUInt(static_cast<std::uint32_t>(generator()));
    };
    // Steps the reference one draw per round and compares the remaining values only where the
    // first one matches. The comparison is exact, since both sides come from the same conversion.
    // values must not be empty, because values[0] is read without a check.
    for (long long start = 0; start < searched; ++start) {
        // Copied before the reference moves on, so ahead still stands at start. The draw below
        // that throws its result away is values[0] again, which is why k begins at 1.
        std::mt19937 ahead = reference;
        if (next(reference) != values[0])
            continue;
        next(ahead);
        std::size_t k = 1;
        while (k < values.size() && next(ahead) == values[k])
            ++k;
        if (k == values.size())
            return start;
    }
    return -1;
}

// 4096 particles take 6 indices each, 24576 in all. The last quad begins at index 6 · 4095 = 24570
// and adds 4 · 4095 = 16380 to the corner numbers, so the highest index is 16380 + 3 = 16383 and
// fits 16 bits.
TEST_F(Particles, IndicesRepeatTheCornerQuadFourApartWithinSixteenBits) {
    New2ParticleSystem system;
    ASSERT_EQ(system.init(device, 4096, 1), 1);
    D3DINDEXBUFFER_DESC description{};
    system.indexBuffer()->GetDesc(&description);
    EXPECT_EQ(description.Format, D3DFMT_INDEX16);
    EXPECT_EQ(description.Usage, static_cast<DWORD>(D3DUSAGE_WRITEONLY));
    EXPECT_EQ(description.Pool, D3DPOOL_MANAGED);
    const std::vector<std::uint16_t> indices = readBack<std::uint16_t>(system.indexBuffer());
    ASSERT_EQ(indices.size(), 24576u);
    // Two triangles, 0-2-1 and 3-1-2, that share the edge between corners 1 and 2.
    const std::uint16_t quad[6] = {0, 2, 1, 3, 1, 2};
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(indices[k], quad[k]) << k;
        EXPECT_EQ(indices[6 + k], quad[k] + 4) << k;
        EXPECT_EQ(indices[24570 + k], quad[k] + 4 * 4095) << k;
    }
    EXPECT_EQ(*std::max_element(indices.begin(), indices.end()), 16383);
}

TEST_F(Particles, CornersSitJustAboveTheirIntegers) {
    New2ParticleSystem system;
    ASSERT_EQ(system.init(device, 16, 1), 1);
    // Compared as raw bits, because a float comparison with a tolerance, such as EXPECT_FLOAT_EQ
    // with its four units, would accept a plain 1 for the second value. Four values come back for
    // 16 particles: the corners are stored once, not per particle.
    const std::vector<std::uint32_t> bits = readBack<std::uint32_t>(system.cornerBuffer());
    // 2⁻²³ and one unit of least precision above 1; 2 and 3 exact.
    const std::vector<std::uint32_t> expected = {0x34000000u, 0x3F800001u, 0x40000000u, 0x40400000u};
    EXPECT_EQ(bits, expected);
}

TEST_F(Particles, InstanceRecordsAreConsecutiveDrawsOfTheRandomSequence) {
    New2ParticleSystem system;
    ASSERT_EQ(system.init(device, 300, 0), 1);
    D3DVERTEXBUFFER_DESC description{};
    system.instanceBuffer()->GetDesc(&description);
    // Eight floats of four bytes make a 32-byte record, so 300 particles give 2400 floats to look
    // for in the sequence.
    EXPECT_EQ(description.Size, 300u * 32u);
    EXPECT_EQ(description.Pool, D3DPOOL_MANAGED);
    const std::vector<float> values = readBack<float>(system.instanceBuffer());
    // Drawn straight after init and appended as value 2401. Had init drawn anything beyond the
    // records, this value would not follow them in the reference and the search would return −1.
    const float next = VAREVOZAZ::randomSigned();
    std::vector<float> withNext = values;
    withNext.push_back(next);
    EXPECT_GE(offsetInRandomSequence(withNext), 0)
        << "all eight floats of every record, in order, and nothing drawn between them and the next caller";
}

TEST_F(Particles, TypesPickTheirOwnEffectAndOthersLoadNothing) {
    const struct {
        int type;
        const wchar_t* file; // null: no effect
    } cases[] = {{0, L"h_particles.fx"},  {1, L"h_particles2.fx"}, {2, L"h_particles3.fx"},
                 {3, L"h_particles4.fx"}, {-1, nullptr},           {4, nullptr}};
    for (const auto& c : cases) {
        New2ParticleSystem system;
        // The types on either side of the valid range, −1 and 4, must fail before any instance
        // buffer is made and leave the effect id at −1.
        const int result = system.init(device, 64, c.type);
        if (c.file == nullptr) {
            EXPECT_EQ(result, 0) << c.type;
            EXPECT_EQ(system.effectId(), -1) << c.type;
            EXPECT_EQ(system.instanceBuffer(), nullptr) << c.type;
            continue;
        }
        EXPECT_EQ(result, 1) << c.type;
        EXPECT_EQ(system.particleType(), c.type);
        // Loading the same file again has to give the id the system already holds, so this also
        // relies on the manager handing out one id per file.
        EXPECT_EQ(system.effectId(), ShaderManager::instance()->load(c.file)) << c.type;
    }
}

TEST_F(Particles, BufferFailuresAreReportedOnStandardOutput) {
    // At 32 bytes a record, 0x08000000 records need exactly 2³² bytes, a size that would wrap
    // round to 0 in 32 bits.
    const std::uint32_t counts[] = {0, 0x08000000u}; // nothing to hold; a byte size past 32 bits
    for (std::uint32_t count : counts) {
        New2ParticleSystem system;
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(system.init(device, count, 1), 0) << count;
        EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                  "New2ParticleSystem::init: Error creating vertexbuffer.\n")
            << count;
        EXPECT_EQ(system.render(nullptr, nullptr, nullptr, nullptr, nullptr, D3DXVECTOR4(0, 0, 0, 0)), 1)
            << "a failed system draws nothing and touches none of its arguments";
    }
}

// A square picture with its own depth buffer, four stand-in frame targets and a camera at z = 80
// looking at the origin.
class ParticlePicture : public Particles {
protected:
    void SetUp() override {
        Particles::SetUp();
        // Both getters add a reference, which TearDown gives back. They run before anything else
        // is bound, so these are the application's own targets.
        device->GetRenderTarget(0, &backBuffer);
        device->GetDepthStencilSurface(&backDepth);
        ASSERT_EQ(device->CreateTexture(side, side, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                        D3DPOOL_DEFAULT, &pictureTexture, nullptr),
                  D3D_OK);
        pictureTexture->GetSurfaceLevel(0, &picture);
        ASSERT_EQ(device->CreateDepthStencilSurface(side, side, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, TRUE,
                                                    &depth, nullptr),
                  D3D_OK);
        for (int k = 0; k < 4; ++k)
            ASSERT_EQ(device->CreateTexture(side, side, 1, D3DUSAGE_RENDERTARGET,
                                            k == 3 ? D3DFMT_R32F : D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                            &frameTextures[k], nullptr),
                      D3D_OK);
        // frame refers to the fixture's array rather than to copies of the textures, so the
        // textures must stay alive until the last draw.
        frame.targetTextures = frameTextures;
        // Green without red, so that a cloud showing this texture can be told from one showing a
        // red texture of its own.
        fill(frameTextures[2], D3DCOLOR_ARGB(255, 0, 255, 0));
        D3DXVECTOR3 eye(0, 0, 80), at(0, 0, 0), up(0, 1, 0);
        D3DXMatrixLookAtRH(&view, &eye, &at, &up);
        // A 60° view angle from 80 units away shows 80 · tan 30° ≈ 46 units to each side of the
        // origin. The near face of the tuned box is 60 units away, where the half width is 34.6,
        // so its edge at 20 units reaches 58 % of the way out, about columns 54 to 202.
        D3DXMatrixPerspectiveFovRH(&projection, 3.14159265f / 3.0f, 1.0f, 1.0f, 1000.0f);
        D3DXMatrixIdentity(&world);
        cameraPosition = D3DXVECTOR4(eye.x, eye.y, eye.z, 1.0f);
    }
    // Googletest calls this even after a fatal failure in SetUp, when some of these pointers are
    // still null.
    void TearDown() override {
        for (IDirect3DTexture9*& texture : frameTextures)
            portRelease(texture);
        portRelease(depth);
        portRelease(picture);
        portRelease(pictureTexture);
        portRelease(backBuffer);
        portRelease(backDepth);
    }

    // Fills texture and puts the previous target back: loading an effect draws a loading step into
    // whatever target is bound.
    void fill(IDirect3DTexture9* texture, D3DCOLOR colour) {
        IDirect3DSurface9* previous = nullptr;
        device->GetRenderTarget(0, &previous);
        IDirect3DSurface9* surface = nullptr;
        texture->GetSurfaceLevel(0, &surface);
        // Binding target 0 also sets the viewport to the whole surface, so the clear covers all of
        // the texture whatever its size.
        device->SetRenderTarget(0, surface);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0);
        device->SetRenderTarget(0, previous);
        surface->Release();
        // Gives back the reference GetRenderTarget added. The device holds its own on the target
        // bound again above.
        previous->Release();
    }

    // A bright, steady cloud filling a 40-unit cube about the origin.
    static void tune(New2ParticleSystem& system) {
        system.setSpeed(0, 0, 0, 0);
        // The values are half extents: 20 makes the cube run from −20 to 20 on each axis.
        system.setSystemSize(20, 20, 20, 0);
        system.setSize(1.0f);
        system.setColour(1, 1, 1, 1);
    }

    // The picture after copies draws of system over one cleared depth buffer.
    std::vector<std::uint8_t> draw(New2ParticleSystem& system, float seconds,
                                   D3DXVECTOR4 control = D3DXVECTOR4(1000, 0, 1, 0), float sceneDepth = 1.0f,
                                   int copies = 1) {
        // The system takes its time from the frame context, so this has to be set before render.
        frame.seconds = seconds;
        device->SetRenderTarget(0, picture);
        device->SetDepthStencilSurface(depth);
        // Cleared to black, so every non-zero channel in the picture comes from the particles.
        // sceneDepth stands for a scene already drawn: 1 is the far plane, 0 the near one.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, sceneDepth, 0);
        device->BeginScene();
        for (int copy = 0; copy < copies; ++copy)
            system.render(&frame, &projection, &view, &world, &cameraPosition, control);
        device->EndScene();
        // The application's targets go back before anything else runs. A system created by the
        // next step may load its effect, and the loading step it draws must not go into the test
        // picture.
        device->SetRenderTarget(0, backBuffer);
        device->SetDepthStencilSurface(backDepth);
        std::vector<std::uint8_t> pixels;
        d3d9port::readSurfaceRgba8(picture, pixels);
        return pixels;
    }

    // Mean of one channel (0 red … 2 blue) over a block of the picture.
    static double mean(const std::vector<std::uint8_t>& pixels, UINT x0, UINT y0, UINT size,
                       int channel = 0) {
        // Rows are packed without padding, four bytes a pixel, so pixel (96, 96) starts at byte
        // (96 · 256 + 96) · 4 = 98688. The block has to lie inside the picture, as nothing is
        // checked here.
        double sum = 0.0;
        for (UINT y = y0; y < y0 + size; ++y)
            for (UINT x = x0; x < x0 + size; ++x)
                sum +=
                    pixels[(static_cast<std::size_t>(y) * side + x) * 4 + static_cast<std::size_t>(channel)];
        return sum / (size * size);
    }

    IDirect3DSurface9* backBuffer = nullptr; // the targets bound at start, put back after every draw
    IDirect3DSurface9* backDepth = nullptr;
    IDirect3DTexture9* pictureTexture = nullptr;
    IDirect3DSurface9* picture = nullptr;
    IDirect3DSurface9* depth = nullptr;
    IDirect3DTexture9* frameTextures[4] = {};
    FrameContext frame;
    D3DXMATRIX projection, view, world;
    D3DXVECTOR4 cameraPosition;
};

TEST_F(ParticlePicture, EveryTypeDrawsItsCloudInsideTheBoxOnly) {
    for (int type = 0; type < New2ParticleSystem::typeCount; ++type) {
        New2ParticleSystem system;
        ASSERT_EQ(system.init(device, 4096, type), 1) << type;
        tune(system);
        // The box spans about 60 % of the picture about its centre; the corner blocks lie outside it.
        // Green: the textured type shows frame texture 2, which is green here.
        const std::vector<std::uint8_t> pixels = draw(system, 3.0f);
        // The middle 64 by 64 block lies well within the box, which covers about columns 54 to
        // 202. The corner blocks end at 23 or begin at 232.
        EXPECT_GT(mean(pixels, 96, 96, 64, 1), 40.0) << type;
        for (UINT x : {0u, side - 24u})
            for (UINT y : {0u, side - 24u})
                EXPECT_EQ(mean(pixels, x, y, 24, 1), 0.0) << type << " at " << x << ", " << y;
    }
}

TEST_F(ParticlePicture, WorldMovesTheCloudAndTimeStaysInsideTheBox) {
    New2ParticleSystem system;
    ASSERT_EQ(system.init(device, 4096, 1), 1);
    tune(system);
    // Has to follow tune, which sets the speed to zero.
    system.setSpeed(0.05f, 0.2f, 0.05f, 0);
    // A centre moved to x = 40 lands at about 128 + 128 · 40 / 46.2 ≈ 239, inside the block of
    // columns 208 to 255 sampled below.
    D3DXMatrixTranslation(&world, 40, 0, 0);
    const std::vector<std::uint8_t> moved = draw(system, 3.0f);
    EXPECT_GT(mean(moved, 208, 96, 48), 40.0) << "the cloud moved right";
    EXPECT_EQ(mean(moved, 0, 96, 48), 0.0) << "and left the left side";
    // world is shared by all draws of the fixture, so it is reset before the pictures that expect
    // a centred cloud.
    D3DXMatrixIdentity(&world);
    const std::vector<std::uint8_t> early = draw(system, 3.0f);
    const std::vector<std::uint8_t> late = draw(system, 1000.0f);
    EXPECT_NE(early, late) << "the particles drift";
    EXPECT_GT(mean(late, 96, 96, 64), 40.0) << "and wrap round the box";
    EXPECT_EQ(mean(late, 0, 0, 24), 0.0);
}

TEST_F(ParticlePicture, SceneInFrontHidesTheCloudAndTheCloudWritesNoDepth) {
    New2ParticleSystem system;
    ASSERT_EQ(system.init(device, 4096, 1), 1);
    tune(system);
    const D3DXVECTOR4 control(1000, 0, 1, 0);
    EXPECT_EQ(mean(draw(system, 3.0f, control, 0.0f), 96, 96, 64), 0.0) << "depth 0: the scene is in front";
    // Drawn twice over the same depth buffer: a cloud that wrote depth would hide much of its second
    // copy, which lies exactly on the first.
    system.setColour(1, 1, 1, 0.02f);
    const std::vector<std::uint8_t> twice = draw(system, 3.0f, control, 1.0f, 2);
    const double once = mean(draw(system, 3.0f, control), 96, 96, 64);
    EXPECT_GT(once, 5.0);
    // The tolerance is a tenth of a single copy: if one copy averages 20, two must give 38 to 42.
    EXPECT_NEAR(mean(twice, 96, 96, 64), 2.0 * once, 0.1 * once);
}

TEST_F(ParticlePicture, ControlVectorFadesWithDistanceAndScalesTheSprites) {
    New2ParticleSystem system;
    ASSERT_EQ(system.init(device, 4096, 1), 1);
    tune(system);
    // A low alpha leaves room for the larger sprites to brighten the block instead of running into
    // 255.
    system.setColour(1, 1, 1, 0.1f);
    const double plain = mean(draw(system, 3.0f), 96, 96, 64);
    const double faded = mean(draw(system, 3.0f, D3DXVECTOR4(20, 0, 1, 0)), 96, 96, 64);
    // Only the third component differs from the default control vector, so any change in
    // brightness is due to the sprite scale.
    const double larger = mean(draw(system, 3.0f, D3DXVECTOR4(1000, 0, 2, 0)), 96, 96, 64);
    EXPECT_GT(plain, 5.0);
    EXPECT_LT(faded, plain * 0.4) << "half faded at 20 units, the cloud lies 60 to 100 away";
    EXPECT_GT(larger, plain * 2.0) << "twice the size covers four times the area";
}

TEST_F(ParticlePicture, BaseTextureIsTheSystemsOwnOrElseFrameTextureTwo) {
    New2ParticleSystem system;
    ASSERT_EQ(system.init(device, 4096, 0), 1);
    tune(system);
    IDirect3DTexture9* own = nullptr;
    // A render target, because fill colours a texture by clearing it as one.
    ASSERT_EQ(device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &own,
                                    nullptr),
              D3D_OK);
    fill(own, D3DCOLOR_ARGB(255, 255, 0, 0));
    // The null texture comes first and again after the system's own, so the last case shows that
    // setting null brings the frame texture back instead of keeping the old one.
    const struct {
        IDirect3DBaseTexture9* texture;
        int lit;  // the channel the cloud shows
        int dark; // a channel it leaves black
    } cases[] = {{nullptr, 1, 0}, {own, 0, 1}, {nullptr, 1, 0}};
    for (const auto& c : cases) {
        system.setTexture(c.texture);
        const std::vector<std::uint8_t> pixels = draw(system, 3.0f);
        EXPECT_GT(mean(pixels, 96, 96, 64, c.lit), 40.0) << (c.texture != nullptr ? "own" : "frame");
        EXPECT_EQ(mean(pixels, 96, 96, 64, c.dark), 0.0) << (c.texture != nullptr ? "own" : "frame");
    }
    // The last case has already set the system's texture to null, so it no longer draws with this
    // one.
    own->Release();
}

TEST_F(ParticlePicture, HandsTheEffectItsSettingsAndTheFrameTime) {
    New2ParticleSystem system;
    ASSERT_EQ(system.init(device, 64, 1), 1);
    // The effect belongs to the manager and keeps the values of the latest render, so each group
    // of reads has to follow its own draw.
    ID3DXEffect* fx = ShaderManager::instance()->getEffect(system.effectId());
    const auto read = [fx](const char* name, UINT count) {
        // Filled with −99 first, so a name the effect does not know shows up as a wrong value
        // instead of passing by chance.
        std::vector<float> values(count, -99.0f);
        fx->GetFloatArray(name, values.data(), count);
        return values;
    };
    // Drawn without tune, so the values read next are the ones a new system starts with.
    draw(system, 0.0f);
    EXPECT_EQ(read("ParticleSpeed", 4), (std::vector<float>{1, 1, 1, 0})) << "defaults";
    EXPECT_EQ(read("ParticleSystemSize", 4), (std::vector<float>{1, 1, 1, 0}));
    EXPECT_EQ(read("ParticleColour", 4), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(read("ParticleSize", 1), (std::vector<float>{1}));
    system.setSpeed(0.005f, 0.02f, 0.005f, 0);
    system.setSystemSize(130, 500, 130, 0);
    system.setSize(1.5f);
    system.setColour(0.6f, 0.64f, 0.6989f, 0.075f);
    D3DXMatrixTranslation(&world, 30, 30, 10);
    draw(system, 97.25f, D3DXVECTOR4(30, 20, 0.15f, 4));
    EXPECT_EQ(read("ParticleSpeed", 4), (std::vector<float>{0.005f, 0.02f, 0.005f, 0}));
    EXPECT_EQ(read("ParticleSystemSize", 4), (std::vector<float>{130, 500, 130, 0}));
    EXPECT_EQ(read("ParticleColour", 4), (std::vector<float>{0.6f, 0.64f, 0.6989f, 0.075f}));
    EXPECT_EQ(read("ParticleSize", 1), (std::vector<float>{1.5f}));
    EXPECT_EQ(read("controlVector", 4), (std::vector<float>{30, 20, 0.15f, 4}));
    EXPECT_EQ(read("time", 1), (std::vector<float>{97.25f}));
    EXPECT_EQ(read("cameraPosition", 4), (std::vector<float>{0, 0, 80, 1}));
    // Element 12 of the 16 is row 3, column 0, counted from zero: the x translation of 30.
    EXPECT_EQ(read("World", 16)[12], 30.0f) << "row-vector translation in the fourth row";
    EXPECT_EQ(read("View", 16), std::vector<float>(&view.m[0][0], &view.m[0][0] + 16));
    EXPECT_EQ(read("Projection", 16), std::vector<float>(&projection.m[0][0], &projection.m[0][0] + 16));
}

} // namespace
