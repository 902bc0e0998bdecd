#pragma once
// Runs part of a test in a process of its own: the test program is started again with that test
// alone (GoogleTest's "threadsafe" death-test style re-executes it), so the body begins with no
// singleton made yet: no device, no resource or shader manager, the random sequence at its start.
// The fixture's SetUp and the test up to this call run in both processes; keep them cheap.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace fresh_process_detail {

// Runs the body, prints its failures to standard error (which the parent shows when the child
// fails) and ends the process with 0 only when nothing failed. Destructors of statics are skipped:
// the process is done with, and nothing it made outlives it.
template <class Body>
[[noreturn]] void runAndExit(Body& body) {
    testing::TestPartResultArray results;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
        body();
    }
    int failed = 0;
    for (int i = 0; i < results.size(); ++i) {
        const testing::TestPartResult& result = results.GetTestPartResult(i);
        if (!result.failed())
            continue;
        ++failed;
        std::fprintf(stderr, "%s:%d: Failure\n%s\n", result.file_name() ? result.file_name() : "?",
                     result.line_number(), result.message());
    }
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(failed == 0 ? 0 : 1);
}

} // namespace fresh_process_detail

// Tests whose bodies run through inFreshProcess say so by this fixture, which itself starts nothing.
class InAFreshProcess : public ::testing::Test {};

// The body's failures fail the calling test; their messages are shown under "Actual msg".
template <class Body>
void inFreshProcess(Body body) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(fresh_process_detail::runAndExit(body), testing::ExitedWithCode(0), "")
        << "the fresh process failed; its failures are under \"Actual msg\"";
}
