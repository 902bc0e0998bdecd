// Times the capture tool as a user runs it, in one run: the video of a range of the show in one
// process and in N jobs (show time over render time, and the scaling), a frame at beat 400 reached by
// seeking (wall time after start-up), and the peak memory of each run, summed over all its processes.
//
// capture_bench [--size WxH] [--fps N] [--from BEAT] [--to BEAT] [--jobs N1,N2,...] [--beat B]
// The capture program is looked up beside this one (build/<preset>/tools/capture/capture).

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double seconds = 0.0;
    double peakMegabytes = 0.0;    // the most the process tree held at once
    double largestMegabytes = 0.0; // the largest peak of any one process of it (VmHWM)
    int status = 0;
};

// Resident kilobytes and peak resident kilobytes of one process, with its parent.
struct Resident {
    pid_t parent = 0;
    long kilobytes = 0;
    long peakKilobytes = 0;
};

std::map<pid_t, Resident> allProcesses() {
    std::map<pid_t, Resident> processes;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream status(entry.path() / "status");
        Resident resident;
        std::string line;
        while (std::getline(status, line)) {
            std::istringstream words(line);
            std::string key;
            long value = 0;
            words >> key >> value;
            if (key == "PPid:")
                resident.parent = pid_t(value);
            else if (key == "VmRSS:")
                resident.kilobytes = value;
            else if (key == "VmHWM:")
                resident.peakKilobytes = value;
        }
        processes[pid_t(std::stol(name))] = resident;
    }
    return processes;
}

// The resident memory of a process and all its descendants, and the largest single peak among them.
void treeMemory(pid_t root, long& total, long& largest) {
    const std::map<pid_t, Resident> processes = allProcesses();
    std::vector<pid_t> tree{root};
    total = 0;
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const auto found = processes.find(tree[i]);
        if (found != processes.end()) {
            total += found->second.kilobytes;
            largest = std::max(largest, found->second.peakKilobytes);
        }
        for (const auto& [pid, resident] : processes)
            if (resident.parent == tree[i])
                tree.push_back(pid);
    }
}

Run runCapture(const std::string& program, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& word : arguments)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = -1;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        run.status = -1;
        return run;
    }
    long peak = 0, largest = 0;
    for (;;) {
        long total = 0;
        treeMemory(child, total, largest);
        peak = std::max(peak, total);
        if (waitpid(child, &run.status, WNOHANG) == child)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMegabytes = double(peak) / 1024.0;
    run.largestMegabytes = double(largest) / 1024.0;
    return run;
}

std::string option(const std::vector<std::string>& words, const std::string& name,
                   const std::string& otherwise) {
    for (std::size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i] == name)
            return words[i + 1];
    return otherwise;
}

std::vector<int> numbers(const std::string& text) {
    std::vector<int> values;
    std::istringstream list(text);
    std::string item;
    while (std::getline(list, item, ','))
        values.push_back(std::stoi(item));
    return values;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string capture = (self.parent_path() / "../../../tools/capture/capture").lexically_normal();
    const int cores = int(std::thread::hardware_concurrency());
    const std::string size = option(words, "--size", "1280x720"), fps = option(words, "--fps", "30");
    const double from = std::stod(option(words, "--from", "4")), to = std::stod(option(words, "--to", "432"));
    const std::vector<int> jobs =
        numbers(option(words, "--jobs", "1," + std::to_string(std::max(1, cores / 2))));
    const std::string beat = option(words, "--beat", "400");
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("capture_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    const double showSeconds = (to - from) * 60.0 / 128.0;
    std::printf("capture_bench: %d cores, LP_NUM_THREADS %s, %s at %s fps, beats %g to %g (%.1f s of show)\n",
                cores, std::getenv("LP_NUM_THREADS") != nullptr ? std::getenv("LP_NUM_THREADS") : "unset",
                size.c_str(), fps.c_str(), from, to, showSeconds);

    const Run startUp =
        runCapture(capture, {"frames", (scratch / "first").string(), "--beats", "4", "--size", size});
    const Run seek =
        runCapture(capture, {"frames", (scratch / "seek").string(), "--beats", beat, "--size", size});
    std::printf(
        "frames --beats %s: %.2f s wall, %.2f s after start-up (--beats 4 takes %.2f s); peak %.0f MB\n",
        beat.c_str(), seek.seconds, seek.seconds - startUp.seconds, startUp.seconds, seek.peakMegabytes);

    double single = 0.0, singlePeak = 0.0;
    for (int n : jobs) {
        const std::string video = (scratch / ("jobs" + std::to_string(n) + ".mp4")).string();
        const Run run =
            runCapture(capture, {"video", video, "--size", size, "--fps", fps, "--from", std::to_string(from),
                                 "--to", std::to_string(to), "--jobs", std::to_string(n)});
        if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
            std::printf("video with %d jobs failed\n", n);
            return 1;
        }
        if (single == 0.0) {
            single = run.seconds;
            singlePeak = run.peakMegabytes / jobs.front();
        }
        std::printf(
            "video, %2d jobs: %7.1f s, %.2fx real time, %.2fx the speed of %d job(s); peak %.0f MB in all "
            "(%.2f x one job's, limit %d x), largest process %.0f MB\n",
            n, run.seconds, showSeconds / run.seconds, single / run.seconds, jobs.front(), run.peakMegabytes,
            run.peakMegabytes / singlePeak, n, run.largestMegabytes);
        std::fflush(stdout);
    }
    std::filesystem::remove_all(scratch);
    return 0;
}
