// What the bird scene adds to a show frame on the off-screen device: a whole frame while the part
// plays (its scene passes, the ball's environment cube, the light groups and the overlay, then the
// frame director's post chain) against its peer, a frame of the director alone after the part's
// span. The ratio is printed at the end.

#include "bench/common/frame_timing.h"
#include "show/part53.h"
#include "show/timeline.h"
#include "tests/assets/started_app.h"

#include <benchmark/benchmark.h>
#include <win32_virtual_clock.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::int64_t clockOrigin = 1'000'000'000;

// The show's clock at that beat: the director starts it at beat 4 on the first frame.
std::int64_t clockAtBeat(double beat) {
    return clockOrigin + static_cast<std::int64_t>((beat - 4.0) * 60.0 / 128.0 * 1e9);
}

DemoApp* startedApp() {
    static StartedApp* started = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        win32port::useVirtualClock(clockOrigin);
        auto* made = new StartedApp;
        if (made->initCode != 0)
            std::abort();
        bool added = false;
        VAREVOZAZ::EFFECT::Timeline* timeline = made->app->showTimeline();
        timeline->clear(); // the part alone, not beside the show's own
        const int index = timeline->add(new VAREVOZAZ::EFFECT::Part53, added);
        if (!added)
            std::abort();
        timeline->addSpan(index, 264.0f, 328.0f);
        made->app->renderFrame();
        return made;
    }();
    return started->app;
}

double partFrameSeconds = 0.0;
double directorFrameSeconds = 0.0;

// Frames at one show beat: the clock stands still there while the benchmark repeats the frame.
void measure(benchmark::State& state, double& perFrame, double beat) {
    DemoApp* app = startedApp();
    win32port::useVirtualClock(clockAtBeat(beat));
    measureRuns(state, perFrame, app->backBufferSurface(), [app] { app->renderFrame(); });
}

// Local beat 48.25: the overlay at its fullest column, eleven rings shown, the cube captured.
void BM_FrameWithPart53(benchmark::State& state) {
    measure(state, partFrameSeconds, 312.25);
}

void BM_FrameOfTheDirectorAlone(benchmark::State& state) {
    measure(state, directorFrameSeconds, 340.0);
}

BENCHMARK(BM_FrameWithPart53)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FrameOfTheDirectorAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (directorFrameSeconds > 0.0)
        std::printf("frame with the bird scene / frame of the director alone: %.2f ms / %.2f ms = %.2fx\n",
                    partFrameSeconds * 1e3, directorFrameSeconds * 1e3,
                    partFrameSeconds / directorFrameSeconds);
    win32port::useRealClock();
    benchmark::Shutdown();
    return 0;
}
