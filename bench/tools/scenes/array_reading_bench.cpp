// How fast the show's reader takes in a document's large arrays in each of the two encodings the
// scene writer offers: decimal text read with a wide string stream's formatted input, against
// Base64 in CDATA decoded to binary words. Both follow the reader's rules; the ratio is printed.

#include "scenes/collada_writer.h"
#include "scenes/shapes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <locale>
#include <map>
#include <sstream>

namespace {

using namespace scenes;

// The contents of the largest float_array of a sphere's document in the given encoding.
std::string largestArray(ArrayEncoding encoding) {
    Scene s;
    Effect& fx = s.effect("fx", "lit.fx");
    s.node("Sphere01-node").draw(s.geometry("Sphere01", shapes::sphere(1, 256, 128)), s.material("m", fx));
    std::string doc = writeCollada(s, {encoding}).document;
    std::string best;
    // Searching again from at + 1 steps past the current match, so the loop visits each opening
    // tag in turn and ends at npos.
    for (std::size_t at = doc.find("<float_array"); at != std::string::npos;
         at = doc.find("<float_array", at + 1)) {
        std::size_t begin = doc.find('>', at) + 1;
        std::string content = doc.substr(begin, doc.find("</float_array>", begin) - begin);
        // Size here is the encoded length in characters, not the number of floats; on a tie the
        // earlier array stays.
        if (content.size() > best.size()) {
            best = content;
        }
    }
    if (encoding == ArrayEncoding::Base64) {
        best = std::string(best.begin() + 9, best.end() - 3); // inside <![CDATA[ ... ]]>
    }
    return best;
}

// Parses the whole text once to learn how many floats it holds. Both benchmarks size their storage
// with it, since Base64 text cannot be counted this way.
std::size_t countOf(const std::string& text) {
    std::istringstream in(text);
    std::size_t n = 0;
    float f;
    while (in >> f) {
        ++n;
    }
    return n;
}

// Built on the first call and kept, so writing the document is paid once. Both benchmarks call it
// before their timed loop.
const std::string& textArray() {
    static const std::string text = largestArray(ArrayEncoding::Text);
    return text;
}

const std::string& base64Array() {
    static const std::string text = largestArray(ArrayEncoding::Base64);
    return text;
}

void readText(benchmark::State& state) {
    std::wstring wide(textArray().begin(), textArray().end());
    std::vector<float> storage(countOf(textArray()));
    for (auto _ : state) {
        std::wistringstream in(wide);
        // The classic locale fixes the decimal point as '.' whatever the global locale is.
        in.imbue(std::locale::classic());
        std::size_t n = 0;
        // The bound on n keeps the writes inside storage.
        while (!in.eof() && n < storage.size()) {
            float f;
            if (in >> f) {
                storage[n++] = f;
            }
        }
        benchmark::DoNotOptimize(storage.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * storage.size()));
}

void readBase64(benchmark::State& state) {
    std::wstring wide(base64Array().begin(), base64Array().end());
    std::vector<float> storage(countOf(textArray()));
    for (auto _ : state) {
        // Narrowing the wide text is part of the decoding work, so it stays inside the timed loop.
        std::string narrow(wide.size(), '\0');
        for (std::size_t i = 0; i < wide.size(); ++i) {
            narrow[i] = static_cast<char>(wide[i]);
        }
        std::vector<unsigned char> bytes;
        bytes.reserve(narrow.size() * 3 / 4);
        unsigned group = 0;
        int have = 0;
        for (char c : narrow) {
            int v = c >= 'A' && c <= 'Z'   ? c - 'A'
                    : c >= 'a' && c <= 'z' ? c - 'a' + 26
                    : c >= '0' && c <= '9' ? c - '0' + 52
                    : c == '+'             ? 62
                    : c == '/'             ? 63
                                           : -1;
            // A character outside the alphabet, such as padding or a line break, is skipped
            // without disturbing the group being built.
            if (v < 0) {
                continue;
            }
            // Four characters of 6 bits make 24 bits, or three bytes, highest first. "AACA" gives
            // 0, 0, 2, 0, so group is 128 and the bytes are 00 00 80, the first three of a
            // little-endian 1.0f.
            group = (group << 6) | static_cast<unsigned>(v);
            if (++have == 4) {
                bytes.insert(bytes.end(),
                             {static_cast<unsigned char>(group >> 16), static_cast<unsigned char>(group >> 8),
                              static_cast<unsigned char>(group)});
                group = 0, have = 0;
            }
        }
        // The words are copied in the machine's own byte order, and the smaller size keeps the
        // copy inside storage.
        std::memcpy(storage.data(), bytes.data(), std::min(bytes.size(), storage.size() * 4));
        benchmark::DoNotOptimize(storage.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * storage.size()));
}

BENCHMARK(readText)->Unit(benchmark::kMillisecond);
BENCHMARK(readBase64)->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration so that the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Stores the time per iteration under the benchmark's name; a later run of the same name
    // replaces it.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            times_[r.benchmark_name()] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("largest array: %zu floats, text %zu bytes, Base64 %zu bytes\n", countOf(textArray()),
                    textArray().size(), base64Array().size());
        // The keys must equal the registered names. Options such as MinTime or UseRealTime add a
        // suffix to the name, and these lookups would then miss. Both times are in milliseconds,
        // so the units cancel; above 1 means Base64 reads faster.
        std::printf("text / Base64 reading time: %.2f\n", times_["readText"] / times_["readBase64"]);
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
