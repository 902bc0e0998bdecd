#pragma once
// For tests that need a fresh device and fresh singletons (Util, the resource and shader managers, the
// random sequence): the test's body runs in a child process forked from the test program, which itself
// starts nothing, so whatever tests ran before in the same program, the body starts from nothing.
//
//   TEST_F(InAFreshProcess, ...) { runFresh([] { StartedApp started; EXPECT_EQ(...); }); }
//
// The child reports its failures on its own output as any test does; the test fails unless the child
// ends normally with no failure, so a crash of the body fails the test too.

#include <gtest/gtest.h>

#include <functional>
#include <string>

// The body in a fresh child process; a failure when the child fails or crashes.
void runFresh(const std::function<void()>& body);

// What the call writes to standard output (the C stream and the descriptor alike).
std::string capturedStandardOutput(const std::function<void()>& call);

// Tests whose bodies run through runFresh: the fixture itself must not start SDL or any singleton.
class InAFreshProcess : public ::testing::Test {};
