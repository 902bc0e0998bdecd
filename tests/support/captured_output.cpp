/*
 * Sends standard output to a temporary file during the call, then reads it back.
 */
#include "captured_output.h"

#include <unistd.h>

#include <cstdio>

std::string capturedStandardOutput(const std::function<void()>& call) {
    std::fflush(stdout);
    std::FILE* capture = std::tmpfile();
    if (capture == nullptr)
        return {};
    const int saved = dup(STDOUT_FILENO);
    dup2(fileno(capture), STDOUT_FILENO);
    call();
    // Text still buffered would otherwise go to the restored output.
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::string text;
    // The call's writes moved the shared file offset.
    std::rewind(capture);
    for (int c = std::fgetc(capture); c != EOF; c = std::fgetc(capture))
        text.push_back(static_cast<char>(c));
    std::fclose(capture);
    return text;
}
