// Time to create each effect from source, per effect: the whole D3DXCreateEffect, its CPU half
// (preprocess, parse, shaderc, SPIRV-Cross) and, as the peer, the GL driver compiling and linking the
// same final GLSL directly, which is what an engine that ships GLSL would pay. The ratio printed is
// D3DXCreateEffect over the peer.
//
// Mesa's shader cache is switched off so that the peer really compiles; llvmpipe may still defer
// code generation to the first draw, which neither side here performs.
//
// Effects: every file in content/effects when that folder exists, else the examples beside this file.

#include "effect_creation.h"

#include <d3d9_gl.h>
#include <d3dx9.h>
#include <offscreen_device.h>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace {

const D3DXMACRO showMacros[] = {{"MINUS_HACK", "1"}, {nullptr, nullptr}};

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int deviceLocation(std::string_view usage, unsigned index) {
    const std::map<std::string_view, D3DDECLUSAGE> usages = {
        {"POSITION", D3DDECLUSAGE_POSITION}, {"NORMAL", D3DDECLUSAGE_NORMAL},
        {"TEXCOORD", D3DDECLUSAGE_TEXCOORD}, {"TANGENT", D3DDECLUSAGE_TANGENT},
        {"BINORMAL", D3DDECLUSAGE_BINORMAL}, {"COLOR", D3DDECLUSAGE_COLOR}};
    const auto found = usages.find(usage);
    return found == usages.end() ? -1 : d3d9port::attributeLocation(found->second, static_cast<BYTE>(index));
}

// Per-effect results gathered while the benchmarks run, printed as ratios at the end.
struct Timings {
    double createSeconds = 0;
    double peerSeconds = 0;
};
std::map<std::string, Timings> timings;

void createEffect(benchmark::State& state, IDirect3DDevice9* device, const std::string& source) {
    for (auto _ : state) {
        ID3DXEffect* effect = nullptr;
        if (FAILED(D3DXCreateEffect(device, source.data(), static_cast<UINT>(source.size()), showMacros,
                                    nullptr, 0, nullptr, &effect, nullptr))) {
            state.SkipWithError(D3DXGetLastEffectErrors());
            return;
        }
        glFinish();
        effect->Release();
    }
}

void frontEnd(benchmark::State& state, const std::string& source) {
    for (auto _ : state) {
        auto result = d3dx9port::compileEffect(source, {{"MINUS_HACK", "1"}}, deviceLocation);
        benchmark::DoNotOptimize(result.ok);
    }
}

GLuint linkGlsl(const std::string& vertex, const std::string& pixel) {
    const GLuint program = glCreateProgram();
    for (const auto& [stage, text] :
         {std::pair{GL_VERTEX_SHADER, &vertex}, std::pair{GL_FRAGMENT_SHADER, &pixel}}) {
        const GLuint shader = glCreateShader(stage);
        const char* source = text->c_str();
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    return program;
}

void rawGlsl(benchmark::State& state, const std::string& source) {
    const auto compiled = d3dx9port::compileEffect(source, {{"MINUS_HACK", "1"}}, deviceLocation);
    if (!compiled.ok) {
        state.SkipWithError("effect does not compile");
        return;
    }
    for (auto _ : state) {
        for (const auto& technique : compiled.effect.techniques)
            for (const auto& pass : technique.passes) {
                const GLuint program = linkGlsl(pass.program.vertexGlsl, pass.program.pixelGlsl);
                GLint linked = 0;
                glGetProgramiv(program, GL_LINK_STATUS, &linked);
                benchmark::DoNotOptimize(linked);
                glDeleteProgram(program);
            }
        glFinish();
    }
}

// Records the mean wall time of each benchmark, keyed by effect, to print the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            const std::size_t slash = name.find('/');
            if (slash == std::string::npos || run.iterations == 0)
                continue;
            const std::string kind = name.substr(0, slash), effect = name.substr(slash + 1);
            const double seconds = run.GetAdjustedRealTime() / 1e3; // reported in milliseconds
            if (kind == "D3DXCreateEffect")
                timings[effect].createSeconds = seconds;
            else if (kind == "PeerGlslLink")
                timings[effect].peerSeconds = seconds;
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0); // the peer must compile, not hit Mesa's cache
    d3d9test::OffscreenDevice offscreen;
    if (!offscreen.create(64, 64)) {
        std::cerr << "no offscreen device\n";
        return 1;
    }
    const std::filesystem::path content = VOSTRA_CONTENT_EFFECTS;
    const std::filesystem::path folder =
        std::filesystem::is_directory(content) ? content : VOSTRA_BENCH_EFFECTS;
    std::vector<std::pair<std::string, std::string>> effects;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file())
            effects.emplace_back(entry.path().filename().string(), readFile(entry.path()));
    std::sort(effects.begin(), effects.end());
    std::cout << "effects from " << folder << "\n";
    for (const auto& [name, source] : effects) {
        benchmark::RegisterBenchmark(("D3DXCreateEffect/" + name).c_str(), createEffect, offscreen.device,
                                     source)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("FrontEndOnly/" + name).c_str(), frontEnd, source)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("PeerGlslLink/" + name).c_str(), rawGlsl, source)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double total = 0;
    for (const auto& [name, t] : timings) {
        total += t.createSeconds;
        if (t.peerSeconds > 0)
            std::printf("%-24s D3DXCreateEffect %8.2f ms   GLSL link alone %8.2f ms   ratio %5.1f\n",
                        name.c_str(), t.createSeconds * 1e3, t.peerSeconds * 1e3,
                        t.createSeconds / t.peerSeconds);
    }
    std::printf("all effects: %.1f ms\n", total * 1e3);
    benchmark::Shutdown();
    return 0;
}
