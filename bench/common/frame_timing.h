#pragma once
// Timing work on the off-screen device: the GPU runs behind the calls, so each repetition ends by
// reading one pixel of its result back, which waits for everything drawn before it.

#include <benchmark/benchmark.h>
#include <d3d9.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

inline void finishReading(IDirect3DSurface9* surface) {
    D3DLOCKED_RECT locked{};
    const RECT onePixel{0, 0, 1, 1};
    if (FAILED(surface->LockRect(&locked, &onePixel, D3DLOCK_READONLY)))
        std::abort();
    surface->UnlockRect();
}

// Runs the work once per benchmark iteration and stores the mean wall time of one run in perRun.
template <typename Work>
void measureRuns(benchmark::State& state, double& perRun, IDirect3DSurface9* result, Work work) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        work();
        finishReading(result);
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    perRun = spent.count() / static_cast<double>(state.iterations());
}

// "what: a ms / b ms = a/b x", once the peer was measured.
inline void printRatio(const char* what, double seconds, double peerSeconds) {
    if (peerSeconds > 0.0)
        std::printf("%s: %.2f ms / %.2f ms = %.2fx\n", what, seconds * 1e3, peerSeconds * 1e3,
                    seconds / peerSeconds);
}
