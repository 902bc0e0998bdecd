// What one particle system costs on the off-screen device at picture size (1280 × 720): 4096
// particles with the show's heaviest settings of each look, against the peer, one full-screen
// additive textured pass (the bloom's "BlurAdd") into the same target. The ratios printed at the end
// say how many full-screen passes a particle system is worth.

#include "bench/common/frame_timing.h"
#include "tests/assets/started_app.h"

#include "assets/resource_manager.h"
#include "assets/shader_manager.h"
#include "effects/new2_particle_system.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

using VAREVOZAZ::New2ParticleSystem;
using VAREVOZAZ::ShaderManager;

namespace {

constexpr UINT width = 1280;
constexpr UINT height = 720;

// The started application and a picture-sized target with its depth buffer, kept for the run.
struct Bench {
    // Starts the application first, since its device makes the textures and surfaces below. The
    // depth buffer has the same size and no multisampling, like the picture, because Direct3D 9
    // wants the two to match when bound together.
    Bench() {
        started = benchmarkApp();
        device = started->app->direct3dDevice();
        device->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                              &pictureTexture, nullptr);
        pictureTexture->GetSurfaceLevel(0, &picture);
        device->CreateDepthStencilSurface(width, height, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, TRUE, &depth,
                                          nullptr);
        // Four textures for the frame handed to the particle system: three with 8 bits a channel,
        // the last (k == 3) with one 32-bit float a pixel. The frame keeps a pointer into this
        // object, so a copied Bench would still refer to the first one's array.
        for (int k = 0; k < 4; ++k)
            device->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET,
                                  k == 3 ? D3DFMT_R32F : D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &frameTextures[k],
                                  nullptr);
        frame.targetTextures = frameTextures;
    }

    // Runs before each timed draw, so additive draws start from black and do not pile up over the
    // iterations. Setting the target also resets the viewport to the whole picture.
    void bindPicture() {
        device->SetRenderTarget(0, picture);
        device->SetDepthStencilSurface(depth);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    }

    StartedApp* started = nullptr;
    IDirect3DDevice9* device = nullptr;
    IDirect3DTexture9* pictureTexture = nullptr;
    IDirect3DSurface9* picture = nullptr;
    IDirect3DSurface9* depth = nullptr;
    IDirect3DTexture9* frameTextures[4] = {};
    FrameContext frame;
};

Bench& bench() {
    static Bench made;
    return made;
}

// Mean seconds of one draw, by name. The library may call a benchmark several times while it looks
// for an iteration count; each call overwrites the entry, so the last one stays.
std::map<std::string, double> secondsPerDraw;

template <typename Draw>
void measure(benchmark::State& state, const std::string& name, Draw draw) {
    // The binding, the clear and the read-back of one pixel are timed along with the draw. They
    // are the same for particles and peer, so both sides of a ratio carry them.
    measureRuns(state, secondsPerDraw[name], bench().picture, [&] {
        bench().bindPicture();
        draw();
    });
}

struct Look {
    const char* name;
    int type;
    D3DXVECTOR4 systemSize;
    D3DXVECTOR4 control;
};

// The camera sits inside the cloud, 27 units from its centre, as the parts' cameras do.
void BM_Particles(benchmark::State& state, Look look) {
    Bench& b = bench();
    New2ParticleSystem system;
    if (system.init(b.device, 4096, look.type) != 1)
        std::abort();
    system.setSpeed(0.005f, 0.02f, 0.005f, 0);
    system.setSize(1.5f);
    system.setSystemSize(look.systemSize.x, look.systemSize.y, look.systemSize.z, 0);
    system.setColour(1, 1, 1, 0.075f);
    IDirect3DBaseTexture9* sprite = nullptr;
    // Only the type 0 looks get the sprite; if it does not load, the system is measured without
    // one.
    if (look.type == 0 && ResourceManager::instance()->loadTexture(L"transparency.png", &sprite))
        system.setTexture(sprite);
    // The distance to the centre is sqrt(100 + 25 + 625), about 27.4.
    D3DXVECTOR3 eye(10, 5, 25), at(0, 0, 0), up(0, 1, 0);
    D3DXMATRIX view, projection, world;
    D3DXMatrixLookAtRH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovRH(&projection, 3.14159265f / 3.0f, 16.0f / 9.0f, 0.5f, 1000.0f);
    D3DXMatrixIdentity(&world);
    const D3DXVECTOR4 camera(eye.x, eye.y, eye.z, 1);
    // The frame's time stays at 60 seconds, so each iteration passes the same moment to render().
    b.frame.seconds = 60.0f;
    measure(state, look.name, [&] {
        b.device->BeginScene();
        system.render(&b.frame, &projection, &view, &world, &camera, look.control);
        b.device->EndScene();
    });
}

void BM_FullScreenAdditivePass(benchmark::State& state) {
    Bench& b = bench();
    const int effect = ShaderManager::instance()->load(L"BrightBlur_new_fx");
    if (effect == -1)
        std::abort();
    const D3DXVECTOR4 size(static_cast<float>(width), static_cast<float>(height), 0, 0);
    measure(state, "full-screen pass", [&] {
        b.device->BeginScene();
        ID3DXEffect* fx = nullptr;
        UINT passes = 0;
        ShaderManager::instance()->beginTechnique(effect, "BlurAdd", &passes, &fx);
        // Parameters go in between beginning the technique and beginning the pass: an ID3DXEffect
        // changed inside a pass needs CommitChanges before the draw sees it. The source is a
        // texture other than the picture, so the pass never samples its own target.
        fx->SetTexture("texScene", b.frameTextures[0]);
        fx->SetVector("renderSurfaceSize", &size);
        ShaderManager::instance()->beginPass(effect, 0);
        b.started->app->drawScreenQuad();
        ShaderManager::instance()->endPass(effect);
        ShaderManager::instance()->end(effect);
        b.device->EndScene();
    });
}

// The name is both the benchmark's name and the key in secondsPerDraw, so it must be unique. The
// factor before "× size" repeats the third number of control, and the two should change together.
const Look looks[] = {
    {"discs, largest (type 0, 10 × size)", 0, {130, 500, 130, 0}, {60, 500, 10, 0}},
    {"discs (type 0, 3.9 × size)", 0, {130, 500, 130, 0}, {39, 30, 3.9f, 0}},
    {"dust (type 1, 0.75 × size)", 1, {200, 120, 35, 0}, {42, 0, 0.75f, 0}},
    {"streaks (type 2)", 2, {130, 500, 130, 0}, {40, 0, 1, 0}},
    {"embers (type 3)", 3, {130, 500, 130, 0}, {40, 0, 1, 0}},
};

} // namespace

int main(int argc, char** argv) {
    // Wall time decides how long to run, because waiting for the device need not show up as CPU
    // time of this thread.
    for (const Look& look : looks)
        benchmark::RegisterBenchmark(look.name, BM_Particles, look)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(1.0);
    benchmark::RegisterBenchmark("full-screen additive pass", BM_FullScreenAdditivePass)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(1.0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // A peer left out by a command-line filter reads as 0 here and no ratio is printed. The looks
    // are checked with count(), so those filtered out are skipped. A look at 6 ms against a peer
    // at 2 ms prints 3.0x.
    const double peer = secondsPerDraw["full-screen pass"];
    if (peer > 0.0)
        for (const Look& look : looks)
            if (secondsPerDraw.count(look.name) != 0)
                std::printf("%s / full-screen additive pass: %.2f ms / %.2f ms = %.1fx\n", look.name,
                            secondsPerDraw[look.name] * 1e3, peer * 1e3, secondsPerDraw[look.name] / peer);
    benchmark::Shutdown();
    return 0;
}
