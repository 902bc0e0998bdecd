// What the closing part costs per frame on the off-screen device (llvmpipe where there is no GPU):
// its update and render (shadow pass, main scene, two instanced grid passes of 4225 copies each) at
// a local beat where the whole grid stands, against its peer in the same run, the frame director's
// own frame over an empty timeline (clears, blur, glow, bloom, composite, present). The ratio is
// printed at the end.

#include "bench/common/frame_timing.h"
#include "show/part50.h"
#include "tests/assets/started_app.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using VAREVOZAZ::EFFECT::Part50;

constexpr float firstBeat = 328.0f;

DemoApp* startedApp() {
    return benchmarkApp()->app;
}

// The part with its own picture-sized depth buffer, as the frame director would bind it.
struct PartOnDevice {
    Part50 part;
    IDirect3DSurface9* depth = nullptr;

    PartOnDevice() {
        IDirect3DDevice9* device = startedApp()->direct3dDevice();
        if (part.init(1280, 1024, 16.0f / 9.0f, device, 128.0f) != 0)
            std::abort();
        part.addSpan(firstBeat, 520.0f);
        D3DSURFACE_DESC description{};
        startedApp()->currentFrame().targets[1]->GetDesc(&description);
        device->CreateDepthStencilSurface(description.Width, description.Height, D3DFMT_D24S8,
                                          D3DMULTISAMPLE_NONE, 0, TRUE, &depth, nullptr);
    }
};

PartOnDevice& partOnDevice() {
    static PartOnDevice* made = new PartOnDevice;
    return *made;
}

double partFrameSeconds = 0.0;
double directorFrameSeconds = 0.0;

void BM_Part50Frame(benchmark::State& state) {
    PartOnDevice& p = partOnDevice();
    IDirect3DDevice9* device = startedApp()->direct3dDevice();
    IDirect3DSurface9* colour = startedApp()->currentFrame().targets[1];
    measureRuns(state, partFrameSeconds, colour, [&] {
        FrameContext context = startedApp()->currentFrame();
        context.beats = firstBeat + 64.0f;
        context.seconds = context.beats * 60.0f / 128.0f;
        device->SetRenderTarget(0, context.targets[0]);
        p.part.update(context);
        device->SetDepthStencilSurface(p.depth);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        device->BeginScene();
        p.part.render(context);
        device->EndScene();
    });
}

void BM_DirectorFrame(benchmark::State& state) {
    DemoApp* app = startedApp();
    measureRuns(state, directorFrameSeconds, app->backBufferSurface(), [app] { app->renderFrame(); });
}

BENCHMARK(BM_Part50Frame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_DirectorFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printRatio("closing part / frame director over no part", partFrameSeconds, directorFrameSeconds);
    benchmark::Shutdown();
    return 0;
}
