// What a frame of the corner hall costs on the off-screen device: the part's update and render
// (environment cube, scene, paint copies, particles, occlusion) at a beat of its long span, against
// its peer, the frame director's own frame of post-processing and present over cleared targets. The
// ratio is printed at the end.

#include "bench/common/frame_timing.h"
#include "tests/show/part54_frame.h"

#include <cstdlib>

namespace {

Part54Frames& frames() {
    static Part54Frames* made = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto* started = new Part54Frames;
        if (!started->ready())
            std::abort();
        // The first frames compile the programs and fill the caches; they are not what is measured.
        for (float beat : {219.0f, 240.0f, 250.0f}) {
            started->renderAt(beat);
            started->demo().renderFrame();
        }
        return started;
    }();
    return *made;
}

double partFrameSeconds = 0.0;
double directorFrameSeconds = 0.0;

void BM_Part54Frame(benchmark::State& state) {
    Part54Frames& hall = frames(); // start-up and warm-up stay outside the measurement
    float beat = 240.0f;
    measureRuns(state, partFrameSeconds, hall.context().targets[0], [&hall, &beat] {
        hall.renderAt(beat);
        beat = beat < 263.0f ? beat + 0.05f : 240.0f;
    });
}

void BM_DirectorFrame(benchmark::State& state) {
    Part54Frames& hall = frames();
    measureRuns(state, directorFrameSeconds, hall.demo().backBufferSurface(),
                [&hall] { hall.demo().renderFrame(); });
}

BENCHMARK(BM_Part54Frame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_DirectorFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printRatio("corner hall frame / director frame", partFrameSeconds, directorFrameSeconds);
    benchmark::Shutdown();
    return 0;
}
