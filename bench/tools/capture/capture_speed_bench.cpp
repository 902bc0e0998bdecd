// Frames per second of the capture path (render and read back each frame, as `capture` does before
// encoding) over windows of every part at 1280×720 and 640×480, and the whole show's rate weighted by
// each part's share of the show; with --noop, the program's own processor time per frame on Mesa's
// no-op driver. Given --peer PATH (this benchmark built from an earlier tree), the peer is run in the
// same run and its figures printed beside, with the ratio and the goal:
//   capture_speed_bench [--noop] [--peer PATH]
// Each size is measured in a process of its own (the show starts once per process), the peer's and
// this build's in turn: `--figures --size WxH [--noop]` prints one "figure NAME VALUE" line each.

#include "show_session.h"

#include "app/show_timing.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int fps = 30;
constexpr int warmUpFrames = 3; // new shader variants are compiled on a part's first frames
constexpr int framesPerWindow = 24;
constexpr int noopFramesPerWindow = 600;

struct Window {
    const char* name;
    double beat;      // where the window starts
    double showBeats; // how many beats of the show this part plays
};

// The parts in show order, with their beats in the schedule (Part52 and Part54 share 216 ... 228).
constexpr Window windows[] = {
    {"Part55", 40.0, 68.0},  {"Part51", 120.0, 96.0}, {"Part52", 190.0, 58.0},        {"Part54", 248.0, 38.0},
    {"Part53", 296.0, 64.0}, {"Part50", 360.0, 72.0}, {"Part50closing", 416.0, 32.0},
};

struct Size {
    int width;
    int height;
};

std::int64_t beatNanoseconds(double beat) {
    return std::llround((beat - double(showStartBeatOffset)) * 60.0 / double(showTempo) * 1e9);
}

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "capture_speed_bench: %s\n", what.c_str());
    std::exit(1);
}

using Figures = std::map<std::string, double>;

std::string sizeText(const Size& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// Seconds per frame of each window (wall time, or process time on the no-op driver).
void measureWindows(const Size& size, bool noop, Figures& figures) {
    ShowSession show;
    if (std::string problem = show.start(size.width, size.height); !problem.empty())
        fail(problem);
    const std::string prefix =
        noop ? "noop_ms_" : std::to_string(size.width) + "x" + std::to_string(size.height) + "_fps_";
    const int frames = noop ? noopFramesPerWindow : framesPerWindow;
    const std::int64_t frame = 1'000'000'000 / fps;
    std::vector<std::uint8_t> rgba;
    double showSeconds = 0.0, weightedSeconds = 0.0;
    for (const Window& window : windows) {
        const std::int64_t start = beatNanoseconds(window.beat);
        for (int k = -warmUpFrames; k < 0; ++k)
            if (std::string problem = show.renderAt(start + k * frame); !problem.empty())
                fail(problem);
        const double began = noop ? processSeconds() : wallSeconds();
        for (int k = 0; k < frames; ++k) {
            if (std::string problem = show.renderAt(start + k * frame); !problem.empty())
                fail(problem);
            if (std::string problem = show.readFrame(rgba); !problem.empty())
                fail(problem);
        }
        const double perFrame = ((noop ? processSeconds() : wallSeconds()) - began) / frames;
        figures[prefix + window.name] = noop ? perFrame * 1e3 : 1.0 / perFrame;
        showSeconds += window.showBeats;
        weightedSeconds += window.showBeats * perFrame;
    }
    const double showPerFrame = weightedSeconds / showSeconds;
    figures[prefix + "show"] = noop ? showPerFrame * 1e3 : 1.0 / showPerFrame;
}

Figures childFigures(const std::string& program, const Size& size, bool noop) {
    Figures figures;
    const std::string command = program + " --figures --size " + sizeText(size) + (noop ? " --noop" : "");
    FILE* output = popen(command.c_str(), "r");
    if (output == nullptr)
        fail("cannot run " + program);
    char name[128];
    double value = 0.0;
    char line[512];
    while (std::fgets(line, sizeof line, output) != nullptr)
        if (std::sscanf(line, "figure %127s %lf", name, &value) == 2)
            figures[name] = value;
    if (pclose(output) != 0)
        fail(program + " failed");
    return figures;
}

// The goals: capture at 1280x720 1.5x today over the show, the closing part 2x, 640x480 at least 30
// frames per second over the show; on the no-op driver below 1 ms a frame in every part.
std::string goalOf(const std::string& name) {
    if (name == "1280x720_fps_show")
        return ">= 1.5x";
    if (name == "1280x720_fps_Part50closing")
        return ">= 2x";
    if (name == "640x480_fps_show")
        return ">= 30/s";
    if (name.starts_with("noop_ms_"))
        return "< 1 ms";
    return "";
}

void printTable(const Figures& now, const Figures& today) {
    std::printf("%-30s %10s %10s %8s %8s\n", "figure", "today", "now", "ratio", "goal");
    for (const auto& [name, value] : now) {
        const auto peer = today.find(name);
        if (peer != today.end())
            std::printf("%-30s %10.2f %10.2f %7.2fx %8s\n", name.c_str(), peer->second, value,
                        name.starts_with("noop_ms_") ? peer->second / value : value / peer->second,
                        goalOf(name).c_str());
        else
            std::printf("%-30s %10s %10.2f %8s %8s\n", name.c_str(), "-", value, "", goalOf(name).c_str());
    }
}

} // namespace

int main(int argc, char** argv) {
    bool noop = false, figuresOnly = false;
    std::string peer;
    Size size{1280, 720};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--noop")
            noop = true;
        else if (arg == "--figures")
            figuresOnly = true;
        else if (arg == "--peer" && i + 1 < argc)
            peer = argv[++i];
        else if (arg == "--size" && i + 1 < argc &&
                 std::sscanf(argv[i + 1], "%dx%d", &size.width, &size.height) == 2)
            ++i;
        else
            fail("usage: capture_speed_bench [--noop] [--peer PATH] [--figures --size WxH]");
    }
    if (figuresOnly) {
        if (noop)
            setenv("GALLIUM_NOOP", "true", 1);
        Figures figures;
        measureWindows(size, noop, figures);
        for (const auto& [name, value] : figures)
            std::printf("figure %s %.4f\n", name.c_str(), value);
        return 0;
    }
    const std::vector<Size> sizes =
        noop ? std::vector<Size>{{1280, 720}} : std::vector<Size>{{1280, 720}, {640, 480}};
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    Figures today, now;
    for (const Size& each : sizes) {
        if (!peer.empty())
            today.merge(childFigures(peer, each, noop));
        now.merge(childFigures(self, each, noop));
    }
    printTable(now, today);
    return 0;
}
