// Decoding throughput of the program's reader against unar on the same archive, and the packer's sizes
// against gzip -9 and xz -6 on the same files. Ratios are printed at the end.
//
// The members: the packer's sample set (text, records, random, runs, audio, more than the window)
// scaled up so that unar's start-up is small against its decoding time.

#include "sample_data.h"

#include <archive_listing.h>
#include <archive_reader.h>
#include <archive_writer.h>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

// The input shared by all benchmarks: the same members in memory for the packer, as files for gzip
// and xz, and as finished archives for the decoders.
struct BenchSet {
    fs::path dir; // the members as files
    std::vector<PackInput> members;
    std::vector<std::uint8_t> archive;    // standard marker, plain: what unar reads
    std::vector<std::uint8_t> ownArchive; // the same with the program's marker
    std::vector<std::uint8_t> solidArchive;
    std::uint64_t unpackedBytes = 0;
};

// Repeats the sample set four times. The copy number in front keeps the names unique, from
// "0_text.txt" to "3_text.txt".
std::vector<PackInput> benchMembers() {
    std::vector<PackInput> members;
    for (int copy = 0; copy < 4; ++copy) {
        for (SampleMember& m : sampleMembers()) {
            // Members in subdirectories are left out, since the files are written flat into one
            // directory and the shell loops go through that directory only.
            if (m.name.find('/') != std::string::npos)
                continue;
            std::vector<std::uint8_t> data = std::move(m.data);
            // The text is made anew for each copy, with 10 to 13 as the second argument, instead
            // of using the sample's own.
            if (m.name == "text.txt")
                data = sampleText(1500000, static_cast<std::uint32_t>(10 + copy));
            members.push_back({std::to_string(copy) + "_" + m.name, std::move(data)});
        }
    }
    return members;
}

// Built on the first call and constant afterwards, so every benchmark works on identical data and
// the packing done here happens once.
const BenchSet& benchSet() {
    static const BenchSet set = [] {
        BenchSet s;
        // The process id keeps two runs at the same time out of each other's files.
        s.dir = fs::temp_directory_path() / ("vostra_archive_bench_" + std::to_string(::getpid()));
        fs::create_directories(s.dir / "files");
        s.members = benchMembers();
        for (const PackInput& m : s.members) {
            // The temporary stream is closed at the end of the statement, so the file is complete
            // before another program reads it.
            std::ofstream(s.dir / "files" / m.name, std::ios::binary)
                .write(reinterpret_cast<const char*>(m.data.data()),
                       static_cast<std::streamsize>(m.data.size()));
            s.unpackedBytes += m.data.size();
        }
        std::vector<PackReport> reports;
        // The first flag is the only difference between the two calls; it makes the second archive
        // solid.
        s.archive = writeArchive(s.members, {false, true, true}, reports);
        s.solidArchive = writeArchive(s.members, {true, true, true}, reports);
        // normaliseArchive changes its argument in place, so it gets a copy and the archive for
        // unar keeps the standard marker.
        s.ownArchive = s.archive;
        normaliseArchive(s.ownArchive);
        std::ofstream(s.dir / "bench.rar", std::ios::binary)
            .write(reinterpret_cast<const char*>(s.archive.data()),
                   static_cast<std::streamsize>(s.archive.size()));
        return s;
    }();
    return set;
}

// Runs a shell command that prints one number and returns that number. The result is 0 if the pipe
// cannot be opened or no number can be read.
std::uint64_t commandBytes(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return 0;
    unsigned long long n = 0;
    if (std::fscanf(pipe, "%llu", &n) != 1)
        n = 0;
    pclose(pipe);
    return n;
}

void BM_DecodeOwnReader(benchmark::State& state) {
    const BenchSet& s = benchSet();
    // A copy, because ArchiveBuffer takes a writable pointer and the shared set is const.
    std::vector<std::uint8_t> archive = s.ownArchive;
    for (auto _ : state) {
        for (const PackInput& m : s.members) {
            ArchiveBuffer buffer{archive.data(), static_cast<std::uint32_t>(archive.size()), 0};
            std::uint8_t* data = nullptr;
            std::uint32_t size = 0;
            // Checks that the member was found and has the right length; the contents are not
            // compared.
            if (extractFile(&data, &size, m.name.c_str(), &buffer, nullptr) == 0 || size != m.data.size())
                state.SkipWithError(("member not decoded: " + m.name).c_str());
            benchmark::DoNotOptimize(data);
            delete[] data;
        }
    }
    // Counts unpacked bytes, as the unar benchmark does, so the two rates can be compared
    // directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.unpackedBytes));
}

// User plus system time of the child processes that have ended and been waited for. The total only
// grows, so callers take the difference of two readings. For example, 1 s and 500000 µs give 1.5.
double childCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Timed by the processor time of unar itself (its start-up included), so that both decoders are
// measured the same way on a busy machine.
void BM_DecodeUnar(benchmark::State& state) {
    const BenchSet& s = benchSet();
    const fs::path out = s.dir / "unar_out";
    const std::string command =
        "unar -q -f -D -o '" + out.string() + "' '" + (s.dir / "bench.rar").string() + "' >/dev/null 2>&1";
    for (auto _ : state) {
        // Done before the first reading, so each extraction starts without old output and the
        // deletion is not counted.
        fs::remove_all(out);
        const double before = childCpuSeconds();
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("unar failed");
        // std::system waits for the shell, so unar's time is already in the total when it is read
        // here.
        state.SetIterationTime(childCpuSeconds() - before);
    }
    fs::remove_all(out);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.unpackedBytes));
}

// The timing means nothing here: the loop only satisfies the library, and the results are the
// counters set after it.
void BM_PackedSize(benchmark::State& state) {
    const BenchSet& s = benchSet();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.archive.data());
    std::string files = (s.dir / "files").string();
    // Quoted so that the shell takes the path as one word even if it contains spaces.
    files.insert(files.begin(), '\'');
    files.push_back('\'');
    // Each file is compressed separately and awk adds up the sizes, which is the counterpart of
    // the archive that is not solid.
    const auto gzip = static_cast<double>(commandBytes(
        "cd " + files + " && for f in *; do gzip -9 -c \"$f\" | wc -c; done | awk '{s+=$1} END {print s}'"));
    const auto xz = static_cast<double>(commandBytes(
        "cd " + files + " && for f in *; do xz -6 -c \"$f\" | wc -c; done | awk '{s+=$1} END {print s}'"));
    // All files go through xz as one stream, so matches can reach across file borders as in the
    // solid archive.
    const auto xzSolid = static_cast<double>(commandBytes("cd " + files + " && cat * | xz -6 -c | wc -c"));
    const auto ours = static_cast<double>(s.archive.size());
    const auto oursSolid = static_cast<double>(s.solidArchive.size());
    state.counters["unpacked"] = static_cast<double>(s.unpackedBytes);
    state.counters["rar"] = ours;
    state.counters["rar_solid"] = oursSolid;
    state.counters["gzip9"] = gzip;
    state.counters["xz6"] = xz;
    state.counters["xz6_solid"] = xzSolid;
    // Below 1 means that our archive is the smaller one: 90 bytes against 100 give 0.9.
    state.counters["rar/gzip9"] = ours / gzip;
    state.counters["rar/xz6"] = ours / xz;
    state.counters["solid/xz6_solid"] = oursSolid / xzSolid;
}

void BM_Pack(benchmark::State& state) {
    const BenchSet& s = benchSet();
    for (auto _ : state) {
        std::vector<PackReport> reports;
        benchmark::DoNotOptimize(writeArchive(s.members, {false, true, true}, reports));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.unpackedBytes));
}

BENCHMARK(BM_DecodeOwnReader)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// UseManualTime makes the library use the times set by SetIterationTime and puts "manual_time"
// into the run's name, which RatioReporter looks for.
BENCHMARK(BM_DecodeUnar)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseManualTime();
BENCHMARK(BM_PackedSize)->Iterations(1);
BENCHMARK(BM_Pack)->Unit(benchmark::kMillisecond)->Iterations(1);

// Prints the decoding speed ratio once both decoders have run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Processor seconds per iteration: our own for the reader, unar's (manual time) for unar.
            const bool manual = run.benchmark_name().find("manual_time") != std::string::npos;
            // The key is the bare function name, without the suffixes for options, so Finalize can
            // find it. The adjusted times are in each benchmark's own unit; both decoders must be
            // registered with the same one for the ratio to hold.
            seconds_[run.run_name.function_name] =
                manual ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto own = seconds_.find("BM_DecodeOwnReader");
        const auto unar = seconds_.find("BM_DecodeUnar");
        // A filter on the command line can leave out either decoder, and then no ratio is printed.
        // With 300 ms for unar and 100 ms for our reader the line says 3.00x.
        if (own != seconds_.end() && unar != seconds_.end() && own->second > 0)
            std::printf("decoding speed (processor time), own reader / unar: %.2fx (goal: at least 2x)\n",
                        unar->second / own->second);
    }

private:
    std::map<std::string, double> seconds_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Removed only after all runs, because unar, gzip and xz read their input from this directory.
    fs::remove_all(benchSet().dir);
    return 0;
}
