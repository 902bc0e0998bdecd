#pragma once
// Whole show frames with one part playing alone, on a virtual clock that stands still at a chosen beat:
// the start-up's own parts are cleared and the part under study is added with its span.

#include "../../tests/assets/started_app.h"

#include "app/show_timing.h"
#include "bench/common/frame_timing.h"
#include "show/timeline.h"

#include <win32_virtual_clock.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

inline constexpr std::int64_t partFrameClockOrigin = 1'000'000'000;

// The virtual clock at a show beat: the director starts the show clock at its first frame.
inline void standAtBeat(double beat) {
    const double seconds = (beat - double(showStartBeatOffset)) * 60.0 / double(showTempo);
    win32port::useVirtualClock(partFrameClockOrigin + std::llround(seconds * 1e9));
}

// Starts the show on the off-screen display with the part alone under [startBeat, endBeat) and
// renders its first frame; the program aborts when anything of that fails.
inline StartedApp* startWithPartAlone(VAREVOZAZ::EFFECT::Effect* part, float startBeat, float endBeat) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    win32port::useVirtualClock(partFrameClockOrigin);
    auto* started = new StartedApp;
    if (started->initCode != 0)
        std::abort();
    VAREVOZAZ::EFFECT::Timeline* timeline = started->app->showTimeline();
    timeline->clear();
    bool added = false;
    const int index = timeline->add(part, added);
    if (!added)
        std::abort();
    timeline->addSpan(index, startBeat, endBeat);
    started->app->renderFrame();
    return started;
}

// Whole frames at one beat, the mean wall time of one in perFrame.
inline void measureFramesAt(benchmark::State& state, double& perFrame, DemoApp* app, double beat) {
    standAtBeat(beat);
    measureRuns(state, perFrame, app->backBufferSurface(), [app] { app->renderFrame(); });
}
