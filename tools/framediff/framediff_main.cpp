// framediff: compares every PNG of a folder of reference frames with the frame of the same name in
// another folder, prints the differences a frame at a time, and writes a picture of the differences
// (reference, new frame, difference) for each frame outside the tolerance.

#include "frame_difference.h"
#include "picture.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The defaults and exit codes quoted here are set in Options and main, so a change there has to be
// repeated in this text.
constexpr const char* usage =
    "Usage: framediff REFDIR NEWDIR [--diff DIR] [--mean M] [--largest L] [--ssim S] [--changed]\n"
    "  compares REFDIR/NAME.png with NEWDIR/NAME.png for every PNG of REFDIR; a frame passes when its\n"
    "  mean channel difference is at most M (default 0), its largest at most L (default 0) and its\n"
    "  structural similarity at least S (default 1); DIR gets NAME.png (reference | new | difference)\n"
    "  for each frame that fails; --changed prints only frames that differ at all.\n"
    "  Exit code 0 when every frame passes, 1 when one does not, 2 on a usage error.\n";

struct Options {
    fs::path reference, candidate, diff;
    // The strictest limits: unless a flag loosens them, a single sample that is off by one fails
    // the frame.
    FrameTolerance tolerance{0.0, 0, 1.0};
    bool changedOnly = false;
};

// Accepts the text only if the number uses all of it: "0.5x" fails, and so does "1.5" for an int,
// where reading stops at the point. Empty text fails too. The value may already be overwritten
// when this returns false, so callers must give up then.
template <class Number>
bool parse(const std::string& text, Number& value) {
    const char* end = text.data() + text.size();
    auto [rest, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && rest == end;
}

// Flags and folders may come in any order, and a repeated flag overrides the earlier one. A flag
// that needs a value but stands last fails its own branch, reaches the test for a leading "--" and
// is rejected there like an unknown flag.
bool parseOptions(int argc, char** argv, Options& options) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        const bool hasValue = i + 1 < argc;
        if (flag == "--changed")
            options.changedOnly = true;
        else if (flag == "--diff" && hasValue)
            options.diff = argv[++i];
        else if (flag == "--mean" && hasValue) {
            // The increment also steps over the value, so the loop does not take it for a folder.
            if (!parse(argv[++i], options.tolerance.meanChannel))
                return false;
        } else if (flag == "--largest" && hasValue) {
            if (!parse(argv[++i], options.tolerance.largestChannel))
                return false;
        } else if (flag == "--ssim" && hasValue) {
            if (!parse(argv[++i], options.tolerance.similarity))
                return false;
        } else if (flag.rfind("--", 0) == 0)
            return false;
        else
            positional.push_back(flag);
    }
    if (positional.size() != 2)
        return false;
    options.reference = positional[0];
    options.candidate = positional[1];
    return true;
}

// Frames named beat_8.png, beat_71.75.png … sort by their number, not as text.
double nameNumber(const std::string& name) {
    // Reading starts at the first digit and stops where the number ends: "beat_71.75.png" gives
    // 71.75, as the second point cannot belong to it. A name without digits counts as 0.
    const std::size_t digit = name.find_first_of("0123456789");
    double value = 0.0;
    if (digit != std::string::npos)
        std::from_chars(name.data() + digit, name.data() + name.size(), value);
    return value;
}

// A folder that cannot be opened gives an empty list through the error code instead of an
// exception. The extension is compared exactly, so NAME.PNG is passed over.
std::vector<std::string> pngNames(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().extension() == ".png")
            names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so sorting keeps the output stable. Names with the same
    // number, such as beat_8.png and beat_8.0.png, fall back to text order.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return nameNumber(a) != nameNumber(b) ? nameNumber(a) < nameNumber(b) : a < b;
    });
    return names;
}

// Compares one frame; returns whether it passes.
bool compareFrame(const Options& options, const std::string& name) {
    // Each step runs only while no problem is known, so the first one is what gets printed. The
    // size check has to precede measureDifference, which indexes the new frame by the reference's
    // size.
    Picture reference, frame;
    std::string problem = readPng((options.reference / name).string(), reference);
    if (problem.empty())
        problem = readPng((options.candidate / name).string(), frame);
    if (problem.empty() && (frame.width != reference.width || frame.height != reference.height))
        problem = "is " + std::to_string(frame.width) + "x" + std::to_string(frame.height) +
                  ", the reference " + std::to_string(reference.width) + "x" +
                  std::to_string(reference.height);
    // Printed even with --changed; no difference picture is made, since there may be no second
    // picture or none of the same size.
    if (!problem.empty()) {
        std::printf("%-18s FAIL: %s\n", name.c_str(), problem.c_str());
        return false;
    }
    const FrameDifference difference = measureDifference(reference, frame);
    const bool passes = withinTolerance(difference, options.tolerance);
    // A largest difference of 0 means that every colour sample agrees. A frame that differs within
    // the tolerance is not the same, so --changed still lists it as ok.
    const bool same = difference.largestChannel == 0;
    if (!options.changedOnly || !same)
        std::printf("%-18s mean %7.3f  largest %3d  SSIM %.5f  %s\n", name.c_str(), difference.meanChannel,
                    difference.largestChannel, difference.similarity, passes ? "ok" : "FAIL");
    if (!passes && !options.diff.empty()) {
        // The result is not looked at here: if the folder is missing after this, writePng fails
        // and its message is printed. Neither changes the verdict on the frame.
        std::error_code error;
        fs::create_directories(options.diff, error);
        problem = writePng((options.diff / name).string(), differencePicture(reference, frame));
        if (!problem.empty())
            std::printf("%-18s %s\n", name.c_str(), problem.c_str());
    }
    return passes;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fputs(usage, stderr);
        return 2;
    }
    const std::vector<std::string> references = pngNames(options.reference);
    // With nothing to compare, no frame could fail and the run would end with 0, so a wrong folder
    // is reported as a usage error.
    if (references.empty()) {
        std::fprintf(stderr, "framediff: no PNG frames in %s\n", options.reference.c_str());
        return 2;
    }
    int passed = 0;
    for (const std::string& name : references)
        passed += compareFrame(options, name) ? 1 : 0;
    // The loop above sees only names from the reference folder. This one goes the other way, so
    // that a new frame without a reference fails the run instead of going unnoticed.
    int unknown = 0;
    const std::set<std::string> known(references.begin(), references.end());
    for (const std::string& name : pngNames(options.candidate))
        if (known.count(name) == 0) {
            std::printf("%-18s FAIL: no reference frame of this name\n", name.c_str());
            ++unknown;
        }
    // With 10 references, 8 passed and 1 unknown frame this is 10 - 8 + 1 = 3, while the summary
    // gives the 2 and the 1 separately.
    const int failed = int(references.size()) - passed + unknown;
    std::printf("%zu frames compared: %d within tolerance, %d not", references.size(), passed,
                int(references.size()) - passed);
    if (unknown > 0)
        std::printf("; %d without a reference", unknown);
    if (failed > 0 && !options.diff.empty())
        std::printf("; pictures of the differences in %s", options.diff.c_str());
    std::printf("\n");
    return failed == 0 ? 0 : 1;
}
