// Reading a multi-megabyte COLLADA document: our reader against assimp's importer, in one run.
// Times come from Google Benchmark; peak memory is each loader's peak resident size in a child
// process of its own that reads the document once, beside a child that only touches the document.

#include "collada/colladaparser.h"

#include <shlwapi.h>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

// A triangle grid with positions, normals, texture coordinates, tangents and binormals, written as
// text the way exporters write it, in one node of one visual scene.
std::string gridDocument(int cells) {
    const int side = cells + 1;
    const int vertexCount = side * side;
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                       "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
                       "<asset><unit meter=\"1\"/><up_axis>Y_UP</up_axis></asset>\n"
                       "<library_geometries><geometry id=\"grid-mesh\" name=\"grid\"><mesh>\n";
    const char* names[] = {"positions", "normals", "uv", "tangents", "binormals"};
    char number[64];
    for (int s = 0; s < 5; ++s) {
        text += std::string("<source id=\"grid-") + names[s] + "\"><float_array id=\"grid-" + names[s] +
                "-array\" count=\"" + std::to_string(vertexCount * 3) + "\">";
        for (int v = 0; v < vertexCount; ++v) {
            const float x = static_cast<float>(v % side) / static_cast<float>(cells);
            const float z = static_cast<float>(v / side) / static_cast<float>(cells);
            const float values[5][3] = {{x * 100.0f, 0.25f * (x - z), z * 100.0f},
                                        {0.0f, 1.0f, 0.0f},
                                        {x, z, 0.0f},
                                        {1.0f, 0.0f, 0.0f},
                                        {0.0f, 0.0f, 1.0f}};
            for (float value : values[s]) {
                std::snprintf(number, sizeof number, "%g ", static_cast<double>(value));
                text += number;
            }
        }
        text.pop_back(); // no whitespace after the last number
        text += std::string("</float_array><technique_common><accessor source=\"#grid-") + names[s] +
                "-array\" count=\"" + std::to_string(vertexCount) +
                "\" stride=\"3\"><param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/>"
                "<param name=\"Z\" type=\"float\"/></accessor></technique_common></source>\n";
    }
    const int triangles = cells * cells * 2;
    text += "<vertices id=\"grid-vertices\"><input semantic=\"POSITION\" "
            "source=\"#grid-positions\"/></vertices>\n"
            "<triangles count=\"" +
            std::to_string(triangles) +
            "\" material=\"m\"><input semantic=\"VERTEX\" source=\"#grid-vertices\" offset=\"0\"/>"
            "<input semantic=\"NORMAL\" source=\"#grid-normals\" offset=\"1\"/>"
            "<input semantic=\"TEXCOORD\" source=\"#grid-uv\" offset=\"2\" set=\"0\"/>"
            "<input semantic=\"TEXTANGENT\" source=\"#grid-tangents\" offset=\"3\"/>"
            "<input semantic=\"TEXBINORMAL\" source=\"#grid-binormals\" offset=\"4\"/><p>";
    for (int row = 0; row < cells; ++row) {
        for (int column = 0; column < cells; ++column) {
            const int a = row * side + column;
            const int corners[6] = {a, a + side, a + 1, a + 1, a + side, a + side + 1};
            for (int corner : corners)
                for (int input = 0; input < 5; ++input)
                    text += std::to_string(corner) + ' ';
        }
    }
    text.pop_back();
    text += "</p></triangles></mesh></geometry></library_geometries>\n"
            "<library_visual_scenes><visual_scene id=\"scene\"><node id=\"grid-node\">"
            "<translate sid=\"translate\">0 0 0</translate>"
            "<instance_geometry url=\"#grid-mesh\"/></node></visual_scene></library_visual_scenes>\n"
            "<scene><instance_visual_scene url=\"#scene\"/></scene>\n</COLLADA>\n";
    return text;
}

const std::string& document() {
    static const std::string text = gridDocument(220); // built once, before any measurement
    return text;
}

bool readWithColladaParser(const std::string& text) {
    IStream* stream =
        SHCreateMemStream(reinterpret_cast<const BYTE*>(text.data()), static_cast<UINT>(text.size()));
    nsDedoZudazu::nsColladaParser::ColladaParser parser;
    const bool read = parser.parse(stream) == 0 && parser.root != nullptr;
    parser.release();
    stream->Release();
    return read;
}

bool readWithAssimp(const std::string& text) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFileFromMemory(text.data(), text.size(), 0, "dae");
    return scene != nullptr && scene->mNumMeshes == 1;
}

void BM_ColladaParser(benchmark::State& state) {
    for (auto _ : state)
        if (!readWithColladaParser(document()))
            state.SkipWithError("document not read");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document().size()));
}

void BM_Assimp(benchmark::State& state) {
    for (auto _ : state)
        if (!readWithAssimp(document()))
            state.SkipWithError("document not read");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document().size()));
}

BENCHMARK(BM_ColladaParser)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Assimp)->Unit(benchmark::kMillisecond);

// Peak resident size in KiB of a child that runs work once; -1 when it failed.
long childPeakKiB(const std::function<bool()>& work) {
    const pid_t child = fork();
    if (child == 0)
        _exit(work() ? 0 : 1);
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            (run.benchmark_name() == "BM_ColladaParser" ? ours_ : assimp_) = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    double ours_ = 0.0;
    double assimp_ = 0.0;
};

} // namespace

int main(int argc, char** argv) {
    const std::string& text = document();
    std::printf("document: %.1f MB\n", static_cast<double>(text.size()) / 1e6);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.ours_ > 0.0)
        std::printf("assimp / ColladaParser time: %.2f\n", reporter.assimp_ / reporter.ours_);

    const long baseline =
        childPeakKiB([&] { return !text.empty() && text.find("</COLLADA>") != std::string::npos; });
    const long ours = childPeakKiB([&] { return readWithColladaParser(text); });
    const long assimp = childPeakKiB([&] { return readWithAssimp(text); });
    std::printf("peak resident KiB: baseline %ld, ColladaParser %ld (+%ld), assimp %ld (+%ld)\n", baseline,
                ours, ours - baseline, assimp, assimp - baseline);
    benchmark::Shutdown();
    return 0;
}
