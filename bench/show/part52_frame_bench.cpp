// What the corridor part costs on the off-screen device: its update, scene passes, particles and
// occlusion pass at three beats (approach, orbit, chase), against its peer, the frame
// director's own frame with no part active. The ratios are printed at the end.

#include "bench/common/frame_timing.h"
#include "show/part52.h"
#include "tests/assets/started_app.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

using VAREVOZAZ::EFFECT::Part52;

struct Corridor {
    Part52 part;
    IDirect3DSurface9* depthStencil = nullptr;
    Corridor() {
        IDirect3DDevice9* device = benchmarkApp()->app->direct3dDevice();
        if (part.init(1280, 720, 16.0f / 9.0f, device, 128.0f) != 0)
            std::abort();
        part.addSpan(168.0f, 232.0f);
        device->CreateDepthStencilSurface(1280, 720, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, TRUE,
                                          &depthStencil, nullptr);
    }
};

Corridor& corridor() {
    static Corridor* made = new Corridor;
    return *made;
}

double directorSeconds = 0.0;
double partSeconds[3] = {};
const float beats[3] = {176.0f, 190.0f, 205.0f};

void BM_DirectorFrameWithoutParts(benchmark::State& state) {
    DemoApp* app = benchmarkApp()->app;
    measureRuns(state, directorSeconds, app->backBufferSurface(), [app] { app->renderFrame(); });
}

void BM_CorridorPart(benchmark::State& state) {
    Corridor& c = corridor();
    IDirect3DDevice9* device = benchmarkApp()->app->direct3dDevice();
    FrameContext context = benchmarkApp()->app->currentFrame();
    const auto which = static_cast<std::size_t>(state.range(0));
    context.beats = beats[which];
    context.seconds = context.beats * 60.0f / 128.0f;
    // The occlusion pass into target 0 is the part's last draw.
    measureRuns(state, partSeconds[which], context.targets[0], [&] {
        device->SetRenderTarget(0, context.targets[0]);
        c.part.update(context);
        device->SetDepthStencilSurface(c.depthStencil);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        device->BeginScene();
        c.part.render(context);
        device->EndScene();
    });
}

BENCHMARK(BM_DirectorFrameWithoutParts)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_CorridorPart)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (directorSeconds > 0.0)
        for (std::size_t i = 0; i < 3; ++i)
            std::printf("corridor at beat %.0f / director frame without parts: %.2f ms / %.2f ms = %.2fx\n",
                        static_cast<double>(beats[i]), partSeconds[i] * 1e3, directorSeconds * 1e3,
                        partSeconds[i] / directorSeconds);
    benchmark::Shutdown();
    return 0;
}
