// Loading a multi-megabyte COLLADA document: our reader, and our reader with the scene loader (parse,
// build, link on an off-screen device), against assimp's importer, in one run. Times come from Google
// Benchmark; peak memory is each loader's peak resident size in a child process of its own that reads
// the document once, beside a child that only touches the document.

#include "collada/colladaparser.h"
#include "collada/scene.h"
#include "offscreen_device.h"

#include <shlwapi.h>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace {

std::string base64(const void* data, std::size_t size) {
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::string out;
    for (std::size_t i = 0; i < size; i += 3) {
        const std::size_t n = std::min<std::size_t>(3, size - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k)
            group = (group << 8) | (k < n ? bytes[i + k] : 0u);
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= n ? alphabet[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

// A list of numbers as an element's content: text, or Base64 of the little-endian words in CDATA.
template <class Number>
std::string numberContent(const std::vector<Number>& numbers, bool asBase64) {
    if (asBase64)
        return "<![CDATA[" + base64(numbers.data(), numbers.size() * sizeof(Number)) + "]]>";
    std::string text;
    char number[64];
    for (Number value : numbers) {
        if constexpr (std::is_same_v<Number, float>)
            std::snprintf(number, sizeof number, "%g ", static_cast<double>(value));
        else
            std::snprintf(number, sizeof number, "%d ", value);
        text += number;
    }
    text.pop_back(); // no whitespace after the last number
    return text;
}

// A triangle grid with positions, normals, texture coordinates, tangents and binormals, in one node of
// one visual scene: as text the way exporters write it, or with its arrays as Base64.
std::string gridDocument(int cells, bool asBase64) {
    const int side = cells + 1;
    const int vertexCount = side * side;
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                       "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
                       "<asset><unit meter=\"1\"/><up_axis>Y_UP</up_axis></asset>\n"
                       "<library_geometries><geometry id=\"grid-mesh\" name=\"grid\"><mesh>\n";
    const char* names[] = {"positions", "normals", "uv", "tangents", "binormals"};
    for (int s = 0; s < 5; ++s) {
        std::vector<float> values;
        for (int v = 0; v < vertexCount; ++v) {
            const float x = static_cast<float>(v % side) / static_cast<float>(cells);
            const float z = static_cast<float>(v / side) / static_cast<float>(cells);
            const float vertex[5][3] = {{x * 100.0f, 0.25f * (x - z), z * 100.0f},
                                        {0.0f, 1.0f, 0.0f},
                                        {x, z, 0.0f},
                                        {1.0f, 0.0f, 0.0f},
                                        {0.0f, 0.0f, 1.0f}};
            values.insert(values.end(), vertex[s], vertex[s] + 3);
        }
        text += std::string("<source id=\"grid-") + names[s] + "\"><float_array id=\"grid-" + names[s] +
                "-array\" count=\"" + std::to_string(vertexCount * 3) + "\">" +
                numberContent(values, asBase64);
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
    std::vector<std::int32_t> indices;
    for (int row = 0; row < cells; ++row) {
        for (int column = 0; column < cells; ++column) {
            const int a = row * side + column;
            const int corners[6] = {a, a + side, a + 1, a + 1, a + side, a + side + 1};
            for (int corner : corners)
                indices.insert(indices.end(), 5, corner);
        }
    }
    text += numberContent(indices, asBase64);
    text += "</p></triangles></mesh></geometry></library_geometries>\n"
            "<library_visual_scenes><visual_scene id=\"scene\"><node id=\"grid-node\">"
            "<translate sid=\"translate\">0 0 0</translate>"
            "<instance_geometry url=\"#grid-mesh\"/></node></visual_scene></library_visual_scenes>\n"
            "<scene><instance_visual_scene url=\"#scene\"/></scene>\n</COLLADA>\n";
    return text;
}

// Built once, before any measurement.
const std::string& document() {
    static const std::string text = gridDocument(220, false);
    return text;
}

const std::string& base64Document() {
    static const std::string text = gridDocument(220, true);
    return text;
}

// Parses the document; with a scene, also builds and links it (and releases it again).
bool readWithColladaParser(const std::string& text, nsDedoZudazu::nsColladaLoader::CLScene* scene = nullptr) {
    IStream* stream =
        SHCreateMemStream(reinterpret_cast<const BYTE*>(text.data()), static_cast<UINT>(text.size()));
    nsDedoZudazu::nsColladaParser::ColladaParser parser;
    bool read = parser.parse(stream) == 0 && parser.root != nullptr;
    if (read && scene != nullptr) {
        scene->build(parser);
        scene->link();
        read = scene->geometries.size() == 1;
        scene->release();
    }
    parser.release();
    stream->Release();
    return read;
}

bool loadWithColladaParser(const std::string& text) {
    nsDedoZudazu::nsColladaLoader::CLScene scene;
    return readWithColladaParser(text, &scene);
}

// A child process has no device of its parent's: it makes its own before loading.
bool loadInChild(const std::string& text) {
    OffscreenDevice device;
    return device.create() && loadWithColladaParser(text);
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

// The same scene with its arrays as Base64 in CDATA, as the production's documents carry them; assimp
// reads only the text form.
void BM_ColladaParserBase64(benchmark::State& state) {
    for (auto _ : state)
        if (!readWithColladaParser(base64Document()))
            state.SkipWithError("document not read");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * base64Document().size()));
}

void BM_ColladaLoad(benchmark::State& state) {
    for (auto _ : state)
        if (!loadWithColladaParser(document()))
            state.SkipWithError("document not loaded");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document().size()));
}

void BM_ColladaLoadBase64(benchmark::State& state) {
    for (auto _ : state)
        if (!loadWithColladaParser(base64Document()))
            state.SkipWithError("document not loaded");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * base64Document().size()));
}

void BM_Assimp(benchmark::State& state) {
    for (auto _ : state)
        if (!readWithAssimp(document()))
            state.SkipWithError("document not read");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document().size()));
}

double fastest(const std::vector<double>& repetitions) {
    return *std::min_element(repetitions.begin(), repetitions.end());
}

BENCHMARK(BM_ColladaParser)->Unit(benchmark::kMillisecond)->ComputeStatistics("fastest", fastest);
BENCHMARK(BM_ColladaParserBase64)->Unit(benchmark::kMillisecond)->ComputeStatistics("fastest", fastest);
BENCHMARK(BM_ColladaLoad)->Unit(benchmark::kMillisecond)->ComputeStatistics("fastest", fastest);
BENCHMARK(BM_ColladaLoadBase64)->Unit(benchmark::kMillisecond)->ComputeStatistics("fastest", fastest);
BENCHMARK(BM_Assimp)->Unit(benchmark::kMillisecond)->ComputeStatistics("fastest", fastest);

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

// One load in a fresh process, as the show loads each document: none of the pages it writes has been
// touched before. The child times the load (after making its device) and writes the milliseconds
// into a pipe; negative when it failed.
double childMilliseconds(const std::function<double()>& timedWork) {
    int ends[2];
    if (pipe(ends) != 0)
        return -1.0;
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const double milliseconds = timedWork();
        const bool written = write(ends[1], &milliseconds, sizeof milliseconds) == sizeof milliseconds;
        _exit(written ? 0 : 1);
    }
    close(ends[1]);
    double milliseconds = -1.0;
    if (child < 0 || read(ends[0], &milliseconds, sizeof milliseconds) != sizeof milliseconds)
        milliseconds = -1.0;
    close(ends[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return milliseconds;
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double firstLoadWithColladaParser(const std::string& text) {
    OffscreenDevice device;
    if (!device.create())
        return -1.0;
    const auto start = std::chrono::steady_clock::now();
    return loadWithColladaParser(text) ? millisecondsSince(start) : -1.0;
}

double firstLoadWithAssimp() {
    const auto start = std::chrono::steady_clock::now();
    return readWithAssimp(document()) ? millisecondsSince(start) : -1.0;
}

// The fastest of three fresh processes for each loader.
void printFirstLoads() {
    auto fastest = [](const std::function<double()>& timedWork) {
        double best = -1.0;
        for (int run = 0; run < 3; ++run) {
            const double milliseconds = childMilliseconds(timedWork);
            if (milliseconds >= 0.0 && (best < 0.0 || milliseconds < best))
                best = milliseconds;
        }
        return best;
    };
    const double text = fastest([] { return firstLoadWithColladaParser(document()); });
    const double base64 = fastest([] { return firstLoadWithColladaParser(base64Document()); });
    const double assimp = fastest(firstLoadWithAssimp);
    std::printf("one load in a fresh process, fastest of three: ours %.1f ms on text, %.1f ms on Base64; "
                "assimp %.1f ms on text (ratios %.2f, %.2f)\n",
                text, base64, assimp, assimp / text, assimp / base64);
}

// The fastest and the mean repetition of each benchmark. The ratios use the fastest, the figure
// least disturbed by other work on the machine (memory bandwidth shared with other processes moves
// these memory-bound loads by a fifth from one second to the next), with the mean beside it.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            Times& times = times_[run.run_name.function_name];
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "fastest")
                times.fastest = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean")
                times.mean = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios() const {
        const auto assimp = times_.find("BM_Assimp");
        if (assimp == times_.end())
            return;
        const Times& peer = assimp->second;
        std::printf("time of assimp (text) / ours: fastest real and CPU, mean real and CPU\n");
        for (const auto& [name, ours] : times_)
            if (name != "BM_Assimp" && ours.fastest.real > 0.0 && ours.mean.real > 0.0)
                std::printf("  %-24s %5.2f  %5.2f  %5.2f  %5.2f\n", name.c_str(),
                            peer.fastest.real / ours.fastest.real, peer.fastest.cpu / ours.fastest.cpu,
                            peer.mean.real / ours.mean.real, peer.mean.cpu / ours.mean.cpu);
    }

private:
    struct Time {
        double real = 0.0;
        double cpu = 0.0;
    };
    struct Times {
        Time fastest;
        Time mean;
    };

    std::map<std::string, Times> times_;
};

// Before any benchmark runs and before the parent makes its device, so that every child starts from
// the same resident heap (the documents), none reuses pages an earlier measurement left behind, and
// a child's device is its own.
void printPeakMemory() {
    malloc_trim(0);
    const long baseline = childPeakKiB([] { return true; });
    const long ours = childPeakKiB([] { return readWithColladaParser(document()); });
    const long oursBase64 = childPeakKiB([] { return readWithColladaParser(base64Document()); });
    const long deviceOnly = childPeakKiB([] { return OffscreenDevice().create(); });
    const long loaded = childPeakKiB([] { return loadInChild(document()); });
    const long assimp = childPeakKiB([] { return readWithAssimp(document()); });
    std::printf(
        "peak resident KiB above a child holding the documents (%ld KiB): ColladaParser +%ld on text, "
        "+%ld on Base64, with build and link +%ld on text above a child holding the device too; assimp "
        "+%ld on text\n",
        baseline, ours - baseline, oursBase64 - baseline, loaded - deviceOnly, assimp - baseline);
}

} // namespace

int main(int argc, char** argv) {
    std::printf("document: %.1f MB as text, %.1f MB with Base64 arrays\n",
                static_cast<double>(document().size()) / 1e6,
                static_cast<double>(base64Document().size()) / 1e6);
    printPeakMemory();
    printFirstLoads();
    OffscreenDevice device;
    if (!device.create()) {
        std::fprintf(stderr, "no off-screen device for the scene loader\n");
        return 1;
    }
    // Five repetitions in random order unless the command line says otherwise (its flags come later
    // and win): one order would give every benchmark the same neighbours each time.
    std::vector<char*> arguments(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=5";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    arguments.insert(arguments.begin() + 1, {repetitions, interleaving, aggregatesOnly});
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
