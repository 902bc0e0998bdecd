// What the shard-cube scene adds to a show frame on the off-screen device: whole frames of the frame
// director with the part active (environment cube, shadow map, main view with the ribbon copies)
// against its peer, the same frames at a beat where no part plays. The ratio is printed at the end.

#include "bench/common/part_frame.h"
#include "show/part51.h"

#include <benchmark/benchmark.h>

namespace {

// The show started once with the part added under its span.
DemoApp* startedApp() {
    static StartedApp* started = startWithPartAlone(new VAREVOZAZ::EFFECT::Part51, 72.0f, 168.0f);
    return started->app;
}

double partFrameSeconds = 0.0;
double emptyFrameSeconds = 0.0;

void measure(benchmark::State& state, double& perFrame, float beat) {
    measureFramesAt(state, perFrame, startedApp(), beat);
}

// Beat 150: the widest view, every pass at work and the copies at full size.
void BM_ShardCubeSceneFrame(benchmark::State& state) {
    measure(state, partFrameSeconds, 150.0f);
}

void BM_FrameWithoutPart(benchmark::State& state) {
    measure(state, emptyFrameSeconds, 200.0f);
}

BENCHMARK(BM_ShardCubeSceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FrameWithoutPart)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printRatio("frame with the shard-cube scene / frame without a part", partFrameSeconds, emptyFrameSeconds);
    benchmark::Shutdown();
    return 0;
}
