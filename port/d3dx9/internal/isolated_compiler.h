#pragma once
// Runs the HLSL compiler in a child process. glslang's HLSL front end crashes on some invalid code
// (null reads in its expression and declaration handling, found by fuzzing); in a child, such a
// crash becomes a failed compile with a message, and the program goes on.

#include "effect_compiler.h"

#include <string>
#include <vector>

namespace d3dx9port {

struct EntryRequest {
    ShaderStage stage;
    ShaderBinding binding;
};

struct IsolatedResults {
    std::vector<SpirvResult> results; // one per request, in order
    std::string crash;                // why the child stopped before answering; empty when it answered
};

// Falls back to compiling in this process when no child can be started.
IsolatedResults compileEntriesIsolated(const std::string& source, const std::vector<EntryRequest>& requests);

} // namespace d3dx9port
