#include "fresh_process.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

void runFresh(const std::function<void()>& body) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    ASSERT_NE(child, -1) << "fork";
    if (child == 0) {
        // A test program stopped for its time limit takes the child with it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        body();
        std::fflush(stdout);
        std::fflush(stderr);
        // _exit: the child must not run the program's exit handlers or report the test a second time.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status))
        ADD_FAILURE() << "the fresh process ended on signal " << WTERMSIG(status);
    else
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the fresh process reported failures (above)";
}

std::string capturedStandardOutput(const std::function<void()>& call) {
    std::fflush(stdout);
    std::FILE* capture = std::tmpfile();
    if (capture == nullptr)
        return {};
    const int saved = dup(STDOUT_FILENO);
    dup2(fileno(capture), STDOUT_FILENO);
    call();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::string text;
    std::rewind(capture);
    for (int c = std::fgetc(capture); c != EOF; c = std::fgetc(capture))
        text.push_back(static_cast<char>(c));
    std::fclose(capture);
    return text;
}
