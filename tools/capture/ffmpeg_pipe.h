#pragma once
// The ffmpeg program run as a child with its arguments as given (no shell), reading raw frames from a
// pipe on its standard input.

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

// The full path of a program found on PATH, or empty.
std::string findProgram(const std::string& name);

class FfmpegPipe {
public:
    FfmpegPipe() = default;
    ~FfmpegPipe();
    FfmpegPipe(const FfmpegPipe&) = delete;
    FfmpegPipe& operator=(const FfmpegPipe&) = delete;

    std::string start(const std::string& program, const std::vector<std::string>& arguments);
    std::string write(const std::vector<std::uint8_t>& bytes);
    // Closes the pipe and waits: empty when ffmpeg succeeded.
    std::string finish();

private:
    pid_t child = -1;
    int input = -1;
};
