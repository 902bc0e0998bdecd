// What the opening scene adds to a show frame on the off-screen device: whole frames of the frame
// director with the part active (environment cube, shadow map, main view with the ribbon copies)
// against its peer, the same frames at a beat where no part plays. The ratio is printed at the end.

#include "../../tests/assets/started_app.h"

#include "app/show_timing.h"
#include "bench/common/frame_timing.h"
#include "show/part51.h"
#include "show/timeline.h"

#include <win32_virtual_clock.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::int64_t clockOrigin = 1'000'000'000;

void setBeat(float beat) {
    const double seconds = (double(beat) - double(showStartBeatOffset)) * 60.0 / double(showTempo);
    win32port::useVirtualClock(clockOrigin + std::llround(seconds * 1e9));
}

// The show started once with the part added under its span.
DemoApp* startedApp() {
    static StartedApp* started = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        win32port::useVirtualClock(clockOrigin);
        auto* made = new StartedApp;
        if (made->initCode != 0)
            std::abort();
        bool ok = false;
        made->app->showTimeline()->clear(); // the part alone, not beside the show's own
        const int index = made->app->showTimeline()->add(new VAREVOZAZ::EFFECT::Part51, ok);
        if (!ok)
            std::abort();
        made->app->showTimeline()->addSpan(index, 72.0f, 168.0f);
        made->app->renderFrame();
        return made;
    }();
    return started->app;
}

double partFrameSeconds = 0.0;
double emptyFrameSeconds = 0.0;

void measure(benchmark::State& state, double& perFrame, float beat) {
    DemoApp* app = startedApp();
    setBeat(beat);
    measureRuns(state, perFrame, app->backBufferSurface(), [app] { app->renderFrame(); });
}

// Beat 150: the widest view, every pass at work and the copies at full size.
void BM_OpeningSceneFrame(benchmark::State& state) {
    measure(state, partFrameSeconds, 150.0f);
}

void BM_FrameWithoutPart(benchmark::State& state) {
    measure(state, emptyFrameSeconds, 200.0f);
}

BENCHMARK(BM_OpeningSceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FrameWithoutPart)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (emptyFrameSeconds > 0.0)
        std::printf("frame with the opening scene / frame without a part: %.1f ms / %.1f ms = %.1fx\n",
                    partFrameSeconds * 1e3, emptyFrameSeconds * 1e3, partFrameSeconds / emptyFrameSeconds);
    benchmark::Shutdown();
    return 0;
}
