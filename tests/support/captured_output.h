#pragma once
// What a call writes to standard output, for tests of the lines a failure path prints.

#include <functional>
#include <string>

// The C stream and the descriptor alike.
std::string capturedStandardOutput(const std::function<void()>& call);
