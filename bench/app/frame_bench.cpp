// What a show frame costs on the off-screen device: the whole frame director (scene clear, scene
// blur, glow chain, bloom, composite, present) against its peer, a frame that only clears the back
// buffer and presents. The ratio is printed at the end: the post-processing chain's share of a frame.

#include "app/demo_app.h"
#include "app/window_procedure.h"
#include "bench/common/frame_timing.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

DemoApp* startedApp() {
    static DemoApp* app = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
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
        return made;
    }();
    return app;
}

double showFrameSeconds = 0.0;
double clearFrameSeconds = 0.0;

void measure(benchmark::State& state, double& perFrame, void (*frame)(IDirect3DDevice9*)) {
    IDirect3DDevice9* device = startedApp()->direct3dDevice();
    measureRuns(state, perFrame, startedApp()->backBufferSurface(), [device, frame] { frame(device); });
}

void BM_ShowFrame(benchmark::State& state) {
    measure(state, showFrameSeconds, [](IDirect3DDevice9*) { startedApp()->renderFrame(); });
}

void BM_ClearAndPresentFrame(benchmark::State& state) {
    measure(state, clearFrameSeconds, [](IDirect3DDevice9* device) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        device->BeginScene();
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    });
}

BENCHMARK(BM_ShowFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_ClearAndPresentFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printRatio("show frame / clear-and-present frame", showFrameSeconds, clearFrameSeconds);
    benchmark::Shutdown();
    return 0;
}
