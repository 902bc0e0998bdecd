// What the bird scene adds to a show frame on the off-screen device: a whole frame while the part
// plays (its scene passes, the ball's environment cube, the light groups and the overlay, then the
// frame director's post chain) against its peer, a frame of the director alone after the part's
// span. The ratio is printed at the end.

#include "app/demo_app.h"
#include "app/window_procedure.h"
#include "show/part53.h"
#include "show/timeline.h"

#include <benchmark/benchmark.h>
#include <win32_virtual_clock.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::int64_t clockOrigin = 1'000'000'000;

// The show's clock at that beat: the director starts it at beat 4 on the first frame.
std::int64_t clockAtBeat(double beat) {
    return clockOrigin + static_cast<std::int64_t>((beat - 4.0) * 60.0 / 128.0 * 1e9);
}

DemoApp* startedApp() {
    static DemoApp* app = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        win32port::useVirtualClock(clockOrigin);
        auto* made = new DemoApp(0.0f);
        made->enumerateDisplayModes();
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = showWindowProcedure;
        windowClass.lpszClassName = L"Demo";
        RegisterClassExW(&windowClass);
        SetupChoices choices{};
        choices.modeIndex = -1;
        for (std::size_t i = 0; i < made->displayModeCount(); ++i)
            if (made->displayMode(i).Width == 1280 && made->displayMode(i).Height == 1024)
                choices.modeIndex = static_cast<std::int32_t>(i);
        choices.showWindow = CreateWindowExW(0, L"Demo", L"Vostra by Ostrelin", WS_CAPTION | WS_SYSMENU, 0, 0,
                                             1288, 1048, nullptr, nullptr, nullptr, nullptr);
        if (choices.modeIndex < 0 || made->init(choices) != 0)
            std::abort();
        bool added = false;
        const int index = made->showTimeline()->add(new VAREVOZAZ::EFFECT::Part53, added);
        if (!added)
            std::abort();
        made->showTimeline()->addSpan(index, 264.0f, 328.0f);
        made->renderFrame();
        return made;
    }();
    return app;
}

double partFrameSeconds = 0.0;
double directorFrameSeconds = 0.0;

// Reads the back buffer's first pixel back so that the frame's GPU work is inside the measurement.
void finish(IDirect3DDevice9* device) {
    IDirect3DSurface9* back = nullptr;
    device->GetRenderTarget(0, &back);
    D3DLOCKED_RECT locked{};
    const RECT onePixel{0, 0, 1, 1};
    if (FAILED(back->LockRect(&locked, &onePixel, D3DLOCK_READONLY)))
        std::abort();
    back->UnlockRect();
    back->Release();
}

// Frames at one show beat: the clock stands still there while the benchmark repeats the frame.
void measure(benchmark::State& state, double& perFrame, double beat) {
    DemoApp* app = startedApp();
    win32port::useVirtualClock(clockAtBeat(beat));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        app->renderFrame();
        finish(app->direct3dDevice());
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    perFrame = spent.count() / static_cast<double>(state.iterations());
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
