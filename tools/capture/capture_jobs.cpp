#include "capture_jobs.h"

#include "piece_plan.h"
#include "progress_bar.h"
#include "video_join.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

extern char** environ;

namespace {

// Pieces per job: each job renders pieces spread over the whole show, so that the dearer parts are
// shared out and the jobs end together; each piece more costs one encoder start.
constexpr int piecesPerJob = 4;
// A job's start-up costs about as much as rendering this many frames: fewer frames per job would be
// slower than fewer jobs.
constexpr std::int64_t framesPerJobAtLeast = 120;
// The child's descriptor on which it reports one byte per frame rendered.
constexpr int progressDescriptor = 3;

int interruptPipe[2] = {-1, -1}; // written by the signal handler, polled with the children's reports

void onInterrupt(int) {
    const char signalled = 1;
    [[maybe_unused]] const ssize_t written = write(interruptPipe[1], &signalled, 1);
}

// Catches SIGINT, SIGTERM and SIGHUP while the jobs run; the handlers before are restored after.
class InterruptCatcher {
public:
    InterruptCatcher() {
        pipe2(interruptPipe, O_CLOEXEC | O_NONBLOCK);
        struct sigaction action {};
        action.sa_handler = onInterrupt;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(signals); ++i)
            sigaction(signals[i], &action, &before[i]);
    }
    ~InterruptCatcher() {
        for (std::size_t i = 0; i < std::size(signals); ++i)
            sigaction(signals[i], &before[i], nullptr);
        close(interruptPipe[0]);
        close(interruptPipe[1]);
    }
    InterruptCatcher(const InterruptCatcher&) = delete;
    InterruptCatcher& operator=(const InterruptCatcher&) = delete;

private:
    static constexpr int signals[3] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction before[3]{};
};

struct Job {
    pid_t pid = -1;
    int reports = -1; // read end of the child's progress pipe; -1 once it closed
    int status = 0;   // its wait status, once it closed
};

std::string rangesText(const std::vector<FrameRange>& ranges) {
    std::string text;
    for (const FrameRange& range : ranges) {
        if (!text.empty())
            text += ',';
        text.append(std::to_string(range.first)).append("-").append(std::to_string(range.end));
    }
    return text;
}

std::string numberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::vector<std::string> childArguments(const CaptureOptions& options, const VideoRange& range,
                                        const std::string& folder, const std::vector<FrameRange>& pieces) {
    std::vector<std::string> words{"capture",
                                   "video",
                                   folder,
                                   "--frames",
                                   rangesText(pieces),
                                   "--fps",
                                   std::to_string(options.fps),
                                   "--size",
                                   std::to_string(options.width) + "x" + std::to_string(options.height),
                                   "--from",
                                   numberText(range.fromBeat),
                                   "--to",
                                   numberText(range.toBeat),
                                   "--progress-fd",
                                   std::to_string(progressDescriptor)};
    if (options.drawEveryFrame)
        words.push_back("--draw-every-frame");
    return words;
}

// The renderer's threads per job: the cores shared out, unless the caller chose a number.
std::vector<std::string> childEnvironment(int jobs) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable)
        variables.emplace_back(*variable);
    if (std::getenv("LP_NUM_THREADS") == nullptr) {
        const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
        variables.push_back("LP_NUM_THREADS=" + std::to_string(std::max(1, cores / jobs)));
    }
    return variables;
}

std::vector<char*> pointers(std::vector<std::string>& words) {
    std::vector<char*> result;
    for (std::string& word : words)
        result.push_back(word.data());
    result.push_back(nullptr);
    return result;
}

// Starts one child in the jobs' process group (the first child's, made when group is 0).
std::string startJob(const std::string& program, std::vector<std::string> arguments,
                     std::vector<std::string> environment, pid_t& group, Job& job) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return std::string("cannot make a pipe: ") + std::strerror(errno);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], progressDescriptor);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, group);
    std::vector<char*> argv = pointers(arguments), envp = pointers(environment);
    const int failed =
        posix_spawn(&job.pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(ends[1]);
    if (failed != 0) {
        close(ends[0]);
        job.pid = -1;
        return std::string("cannot start a job: ") + std::strerror(failed);
    }
    if (group == 0)
        group = job.pid;
    job.reports = ends[0];
    return "";
}

// Ends every process of the group (the jobs and their encoders) and collects them all: this process
// is their reaper, so the encoders come back to it too. SIGKILL, because the off-screen video layer
// of a job turns SIGTERM and SIGINT into a quit event; the pieces are thrown away anyway.
void endAll(pid_t group, std::vector<Job>& jobs) {
    if (group > 0)
        kill(-group, SIGKILL);
    for (Job& job : jobs)
        if (job.reports >= 0) {
            close(job.reports);
            job.reports = -1;
        }
    while (waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
    }
}

bool succeeded(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A job's pipe closes when it ends: it is collected at once, so that a failed one ends the others.
void collect(Job& job) {
    close(job.reports);
    job.reports = -1;
    while (waitpid(job.pid, &job.status, 0) < 0 && errno == EINTR) {
    }
    job.pid = -1;
}

// Reads the children's reports until all have ended. Empty when they all succeeded, else what
// happened.
std::string followJobs(std::vector<Job>& jobs, ProgressBar& bar) {
    std::size_t done = 0;
    for (;;) {
        std::vector<pollfd> watched{{interruptPipe[0], POLLIN, 0}};
        std::vector<Job*> watchedJobs{nullptr};
        for (Job& job : jobs)
            if (job.reports >= 0) {
                watched.push_back({job.reports, POLLIN, 0});
                watchedJobs.push_back(&job);
            }
        if (watched.size() == 1)
            return "";
        if (poll(watched.data(), nfds_t(watched.size()), -1) < 0 && errno != EINTR)
            return std::string("cannot follow the jobs: ") + std::strerror(errno);
        if (watched[0].revents != 0)
            return "interrupted";
        for (std::size_t i = 1; i < watched.size(); ++i) {
            if (watched[i].revents == 0)
                continue;
            Job& job = *watchedJobs[i];
            char chunk[256];
            const ssize_t count = read(job.reports, chunk, sizeof chunk);
            if (count < 0 && errno == EINTR)
                continue;
            if (count > 0) {
                done += std::size_t(count);
                bar.advance(done);
                continue;
            }
            collect(job);
            if (!succeeded(job.status))
                return "job " + std::to_string(&job - jobs.data() + 1) + " of " +
                       std::to_string(jobs.size()) + " failed (see its message above)";
        }
    }
}

} // namespace

int defaultJobCount(std::int64_t frames) {
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    return int(std::clamp<std::int64_t>(frames / framesPerJobAtLeast, 1, std::max(1, cores / 2)));
}

void endWithParent(int progressFd) {
    // The encoders this job starts must not hold its report pipe open after it ends.
    fcntl(progressFd, F_SETFD, FD_CLOEXEC);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == 1)
        std::raise(SIGKILL);
}

std::string captureVideoInJobs(const CaptureOptions& options, const std::string& ffmpeg,
                               const VideoRange& range) {
    const int jobCount = int(std::min<std::int64_t>(options.jobs, range.frames));
    const std::vector<FrameRange> pieces = cutIntoPieces(range.frames, std::int64_t(jobCount) * piecesPerJob);
    const std::string folder = options.output + ".pieces-" + std::to_string(getpid());
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return "cannot create " + folder + ": " + error.message();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    InterruptCatcher interrupts;
    std::vector<Job> jobs(static_cast<std::size_t>(jobCount));
    pid_t group = 0;
    std::string problem;
    for (int j = 0; j < jobCount && problem.empty(); ++j)
        problem = startJob(self, childArguments(options, range, folder, piecesOfJob(pieces, j, jobCount)),
                           childEnvironment(jobCount), group, jobs[std::size_t(j)]);
    ProgressBar bar("capture", std::size_t(range.frames));
    if (problem.empty())
        problem = followJobs(jobs, bar);
    if (!problem.empty())
        endAll(group, jobs);
    if (problem.empty()) {
        bar.finish();
        std::vector<std::string> files;
        for (const FrameRange& piece : pieces)
            files.push_back((std::filesystem::path(folder) / pieceFileName(piece)).string());
        problem =
            joinPieces({ffmpeg, files, options.output, options.fps, range.fromSeconds(), options.audio});
    }
    std::filesystem::remove_all(folder, error);
    if (problem.empty())
        std::fprintf(stderr, "%s: %lld frames at %d fps, %dx%d, beats %g to %g, %d jobs\n",
                     options.output.c_str(), static_cast<long long>(range.frames), options.fps, options.width,
                     options.height, range.fromBeat, range.toBeat, jobCount);
    return problem;
}
