#pragma once

#include <cstdio>
#include <string>

#include <unistd.h>

namespace tools_test {

struct CommandResult {
    int exitCode = -1;
    std::string output; // standard output and standard error together
};

// Runs a shell command line made only of paths this test controls.
inline CommandResult runCommand(const std::string& command) {
    CommandResult result;
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.output.append(buffer, n);
    }
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A file in the temporary folder that no other test process uses at the same time, removed
// when the test is done with it.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& name)
        : path_("/tmp/vostra-tools-" + std::to_string(getpid()) + "-" + name) {}
    ~ScratchFile() { std::remove(path_.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline std::string shellQuoted(const std::string& path) {
    return "'" + path + "'";
}

} // namespace tools_test
