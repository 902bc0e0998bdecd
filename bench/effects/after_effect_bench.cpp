// What the occlusion pass costs on the off-screen device over the traced test scene (a floor, a wall
// and two objects filling the picture), against its peer: the frame director's whole frame with no
// part active (clears, scene blur, glow chain, bloom, composite, present). The ratio is printed.

#include "bench/common/frame_timing.h"
#include "effects/after_effect.h"
#include "tests/assets/started_app.h"
#include "tests/effects/traced_scene.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

double occlusionSeconds = 0.0;
double frameSeconds = 0.0;

void BM_OcclusionPass(benchmark::State& state) {
    DemoApp* app = benchmarkApp()->app;
    IDirect3DDevice9* device = app->direct3dDevice();
    FrameContext frame = app->currentFrame();
    D3DXMATRIX view, projection;
    D3DXMatrixIdentity(&view);
    D3DXMatrixPerspectiveFovRH(&projection, 0.78539816f, 16.0f / 9.0f, 0.5f, 300.0f);
    TracedScene scene;
    VAREVOZAZ::AfterEffect pass;
    if (!scene.create(device) || !pass.init(device))
        std::abort();
    scene.draw(frame.targets + 1, projection, 1.0f);
    measureRuns(state, occlusionSeconds, frame.targets[0], [&] {
        pass.render(&frame, view, projection, 0.78539816f, 16.0f / 9.0f, 0.5f, 300.0f);
        device->EndScene();
    });
}

void BM_EmptyShowFrame(benchmark::State& state) {
    DemoApp* app = benchmarkApp()->app;
    IDirect3DSurface9* back = app->backBufferSurface();
    measureRuns(state, frameSeconds, back, [app] { app->renderFrame(); });
}

BENCHMARK(BM_OcclusionPass)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_EmptyShowFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printRatio("occlusion pass / empty show frame", occlusionSeconds, frameSeconds);
    benchmark::Shutdown();
    return 0;
}
