#include "isolated_compiler.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

namespace d3dx9port {

namespace {

// The child's answer on the pipe, per request: ok (1 byte), word count and words, error length and
// text; lengths are 64-bit in the machine's order (both ends are this program).
void append(std::string& out, const void* data, std::size_t size) {
    out.append(static_cast<const char*>(data), size);
}

// No count of results is written, because the parent knows how many it asked for. A result with 2
// words and no error text takes 1 + 8 + 8 + 8 = 25 bytes.
std::string serialise(const std::vector<SpirvResult>& results) {
    std::string out;
    for (const SpirvResult& result : results) {
        const char ok = result.ok ? 1 : 0;
        const std::uint64_t words = result.words.size(), errors = result.errors.size();
        append(out, &ok, 1);
        append(out, &words, sizeof words);
        append(out, result.words.data(), words * sizeof(std::uint32_t));
        append(out, &errors, sizeof errors);
        append(out, result.errors.data(), errors);
    }
    return out;
}

// Reads what serialise wrote; false when the bytes end early or run over.
bool take(std::string_view& in, void* data, std::size_t size) {
    // On failure neither the view nor the target is changed.
    if (in.size() < size)
        return false;
    if (size > 0) // an empty vector's data() may be null
        std::memcpy(data, in.data(), size);
    in.remove_prefix(size);
    return true;
}

bool deserialise(std::string_view in, std::size_t count, std::vector<SpirvResult>& results) {
    for (std::size_t i = 0; i < count; ++i) {
        SpirvResult result;
        char ok = 0;
        std::uint64_t words = 0, errors = 0;
        // Dividing the remaining size, rather than multiplying the count, cannot overflow, and it
        // bounds the resize below by bytes that really arrived.
        if (!take(in, &ok, 1) || !take(in, &words, sizeof words) || words > in.size() / sizeof(std::uint32_t))
            return false;
        result.words.resize(words);
        if (!take(in, result.words.data(), words * sizeof(std::uint32_t)) ||
            !take(in, &errors, sizeof errors) || errors > in.size())
            return false;
        result.errors.assign(in.data(), errors);
        in.remove_prefix(errors);
        result.ok = ok == 1;
        results.push_back(std::move(result));
    }
    // Leftover bytes mean the two ends disagree, so they count as failure too.
    return in.empty();
}

std::vector<SpirvResult> compileHere(const std::string& source, const std::vector<EntryRequest>& requests) {
    std::vector<SpirvResult> results;
    for (const EntryRequest& request : requests)
        results.push_back(compileEntry(source, request.stage, request.binding));
    return results;
}

// The child's crash is reported through the parent's message, so its own standard error is muted.
[[noreturn]] void runChild(int output, const std::string& source, const std::vector<EntryRequest>& requests) {
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0)
        dup2(quiet, STDERR_FILENO);
    const std::string answer = serialise(compileHere(source, requests));
    std::size_t written = 0;
    // A write to a pipe may accept only part of the data, so the loop goes on from where the last
    // one stopped.
    while (written < answer.size()) {
        const ssize_t n = write(output, answer.data() + written, answer.size() - written);
        // A nonzero exit status makes the parent discard whatever it has read.
        if (n <= 0)
            _exit(1);
        written += static_cast<std::size_t>(n);
    }
    // _exit skips the exit handlers and the flushing of stdio buffers copied from the parent,
    // which would otherwise run twice.
    _exit(0);
}

std::string readAll(int input) {
    std::string data;
    char buffer[65536];
    while (true) {
        // A read returns 0 only once every write end is closed. An error other than an
        // interruption ends the loop with the data so far, and deserialise refuses it if it is cut
        // short.
        const ssize_t n = read(input, buffer, sizeof buffer);
        if (n > 0)
            data.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            return data;
    }
}

// Every request fails with the child, whose answer did not come: the message belongs to the effect.
IsolatedResults crashed(const std::vector<EntryRequest>& requests, int status) {
    std::string what = "effect: the HLSL compiler stopped";
    if (WIFSIGNALED(status))
        what += std::string(" with signal ") + std::to_string(WTERMSIG(status)) + " (" +
                strsignal(WTERMSIG(status)) + ")";
    what += " on this effect's code; glslang fails this way on some invalid HLSL, so look for an error "
            "near the code last changed\n";
    return {std::vector<SpirvResult>(requests.size()), what};
}

} // namespace

IsolatedResults compileEntriesIsolated(const std::string& source, const std::vector<EntryRequest>& requests) {
    if (requests.empty())
        return {};
    prepareCompiler(); // children start with glslang's tables built
    int channel[2];
    if (pipe(channel) != 0)
        return {compileHere(source, requests), {}};
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return {compileHere(source, requests), {}};
    }
    if (child == 0) {
        close(channel[0]);
        runChild(channel[1], source, requests);
    }
    close(channel[1]);
    const std::string answer = readAll(channel[0]);
    close(channel[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    IsolatedResults answered;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        !deserialise(answer, requests.size(), answered.results))
        return crashed(requests, status);
    return answered;
}

} // namespace d3dx9port
