// What the bird scene adds to a show frame on the off-screen device: a whole frame while the part
// plays (its scene passes, the ball's environment cube, the light groups and the overlay, then the
// frame director's post chain) against its peer, a frame of the director alone after the part's
// span. The ratio is printed at the end.

#include "bench/common/part_frame.h"
#include "show/part53.h"

#include <benchmark/benchmark.h>
#include <win32_virtual_clock.h>

namespace {

DemoApp* startedApp() {
    static StartedApp* started = startWithPartAlone(new VAREVOZAZ::EFFECT::Part53, 264.0f, 328.0f);
    return started->app;
}

double partFrameSeconds = 0.0;
double directorFrameSeconds = 0.0;

// Frames at one show beat: the clock stands still there while the benchmark repeats the frame.
void measure(benchmark::State& state, double& perFrame, double beat) {
    measureFramesAt(state, perFrame, startedApp(), beat);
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
    printRatio("frame with the bird scene / frame of the director alone", partFrameSeconds,
               directorFrameSeconds);
    win32port::useRealClock();
    benchmark::Shutdown();
    return 0;
}
