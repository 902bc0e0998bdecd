// What the opening scene costs on the off-screen device: one frame of the part (animation, parameter
// script, the target clear and its draw) at beats of each camera, against its peer, the frame
// director's own frame with no part active. The ratio is printed at the end: the part's frame against
// the post-processing chain that follows it in every show frame.

#include "bench/common/frame_timing.h"
#include "tests/assets/started_app.h"

#include "show/part55.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>

namespace {

constexpr float firstBeat = 8.0f;

struct Bench {
    StartedApp started;
    VAREVOZAZ::EFFECT::Part55 part;
    IDirect3DSurface9* depthStencil = nullptr;

    Bench() {
        if (started.initCode != 0)
            std::abort();
        part.init(1280, 1024, 16.0f / 9.0f, device(), 128.0f);
        part.addSpan(firstBeat, 72.0f);
        D3DSURFACE_DESC description{};
        started.app->currentFrame().targets[1]->GetDesc(&description);
        device()->CreateDepthStencilSurface(description.Width, description.Height, D3DFMT_D24S8,
                                            D3DMULTISAMPLE_NONE, 0, TRUE, &depthStencil, nullptr);
    }
    IDirect3DDevice9* device() const { return started.app->direct3dDevice(); }
};

Bench& bench() {
    static Bench* made = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        return new Bench;
    }();
    return *made;
}

std::map<int, double> partFrameSeconds; // by local beat: the latest run's mean
double directorFrameSeconds = 0.0;

void partFrame(float e) {
    Bench& b = bench();
    FrameContext context = b.started.app->currentFrame();
    context.beats = firstBeat + e;
    context.seconds = context.beats * 60.0f / 128.0f;
    context.deltaSeconds = 1.0f / 60.0f;
    b.part.update(context);
    b.device()->SetDepthStencilSurface(b.depthStencil);
    b.device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    b.device()->BeginScene();
    b.part.render(context);
    b.device()->EndScene();
    b.device()->SetDepthStencilSurface(nullptr);
}

// The first frames compile the programs of every pass; they are not measured.
void warmUp() {
    for (float e : {24.0f, 42.0f, 56.0f})
        partFrame(e);
    bench().started.app->renderFrame();
    bench().started.app->renderFrame();
}

// Local beats 24, 42 and 56: the three cameras.
void BM_Part55Frame(benchmark::State& state) {
    const float e = static_cast<float>(state.range(0));
    measureRuns(state, partFrameSeconds[static_cast<int>(state.range(0))],
                bench().started.app->currentFrame().targets[1], [e] { partFrame(e); });
}

void BM_DirectorFrame(benchmark::State& state) {
    DemoApp* app = bench().started.app;
    measureRuns(state, directorFrameSeconds, app->backBufferSurface(), [app] { app->renderFrame(); });
}

BENCHMARK(BM_Part55Frame)
    ->Arg(24)
    ->Arg(42)
    ->Arg(56)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);
BENCHMARK(BM_DirectorFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    warmUp();
    benchmark::RunSpecifiedBenchmarks();
    double partMean = 0.0;
    for (const auto& [beat, seconds] : partFrameSeconds)
        partMean += seconds / static_cast<double>(partFrameSeconds.size());
    printRatio("opening scene frame (mean of three beats) / frame director's frame", partMean,
               directorFrameSeconds);
    benchmark::Shutdown();
    return 0;
}
