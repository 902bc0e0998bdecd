/*
 * Finds a program on PATH, starts it with a pipe as its standard input, feeds it bytes and
 * collects its exit status. The calls go start, then write as often as needed, then finish;
 * closing the pipe is what tells the child that its input is over. A positive child id marks a
 * process still to be waited for, and the destructor uses it to finish one left running. Failures
 * come back as text, with empty meaning success.
 */
#include "ffmpeg_pipe.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

extern char** environ;

std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "";
    std::size_t begin = 0;
    while (begin <= folders.size()) {
        std::size_t colon = folders.find(':', begin);
        if (colon == std::string::npos)
            colon = folders.size();
        const std::string candidate = folders.substr(begin, colon - begin) + "/" + name;
        struct stat info {};
        // Empty PATH entries are skipped. The regular file test is needed because a folder can
        // also pass the X_OK check.
        if (colon > begin && stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return candidate;
        begin = colon + 1;
    }
    return "";
}

// This can block until the child exits, and its result is dropped; call finish to learn whether
// the encoding worked.
FfmpegPipe::~FfmpegPipe() {
    if (child > 0)
        finish();
}

std::string FfmpegPipe::start(const std::string& program, const std::vector<std::string>& arguments) {
    // A dead ffmpeg must show as a failed write, not end this program.
    std::signal(SIGPIPE, SIG_IGN);
    int ends[2];
    // Both ends close on exec, while the copy dup2 makes for standard input stays open. If the
    // child inherited the write end, it would hold its own input open and never see it end.
    if (pipe2(ends, O_CLOEXEC) != 0)
        return std::string("cannot make a pipe: ") + std::strerror(errno);
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers lead into words, which must stay unchanged until the spawn returns.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    // A group of its own: Ctrl-C on the terminal reaches this program only, which then ends the input
    // so that ffmpeg closes the file properly.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const int failed = posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // With the read end held by the child alone, a write after its death fails instead of blocking
    // on a full pipe.
    close(ends[0]);
    // posix_spawn returns the error number itself rather than setting errno. Resetting child keeps
    // the destructor from waiting for a process that does not exist.
    if (failed != 0) {
        close(ends[1]);
        child = -1;
        return "cannot start " + program + ": " + std::strerror(failed);
    }
    input = ends[1];
    return "";
}

std::string FfmpegPipe::write(const std::vector<std::uint8_t>& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        // A pipe may take fewer bytes than offered, so the loop goes on from where the last write
        // stopped.
        const ssize_t count = ::write(input, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return "ffmpeg stopped reading frames (see its message above)";
        written += std::size_t(count);
    }
    return "";
}

std::string FfmpegPipe::finish() {
    // The pipe is closed before the wait; the other way round, ffmpeg would wait for more input
    // and this program for ffmpeg.
    if (input >= 0)
        close(input);
    input = -1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    child = -1;
    // A child ended by a signal has not exited normally and counts as failed too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "ffmpeg failed (see its message above)";
    return "";
}
