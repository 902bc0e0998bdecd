/*
 * Stores the latest count given to advance, draws it at a limited rate and leaves the closing line
 * to finish. The rate is an average since construction, so the bar should be constructed just
 * before the work begins and finish called after the last advance.
 */
#include "progress_bar.h"

#include <unistd.h>

#include <cstdio>

namespace {

constexpr int barWidth = 30;

std::string minutesAndSeconds(double seconds) {
    const long whole = static_cast<long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

} // namespace

// A count of 0 becomes 1 because total is a divisor in advance and draw.
ProgressBar::ProgressBar(std::string name, std::size_t count)
    : label(std::move(name)), total(count == 0 ? 1 : count), terminal(isatty(STDERR_FILENO) != 0),
      started(std::chrono::steady_clock::now()), lastDrawn(started) {}

void ProgressBar::advance(std::size_t count) {
    done = count;
    const auto now = std::chrono::steady_clock::now();
    const std::size_t tenth = done * 10 / total;
    if (done == total)
        return; // finish draws the last line
    // Off a terminal, a jump from 9% to 35% writes one line, and the next is due at 40%.
    if (terminal ? now - lastDrawn >= std::chrono::milliseconds(250) : tenth > lastTenth) {
        lastDrawn = now;
        lastTenth = tenth;
        draw(done, false);
    }
}

void ProgressBar::finish() {
    draw(done, true);
}

void ProgressBar::draw(std::size_t count, bool last) {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double rate = elapsed > 0.0 ? static_cast<double>(count) / elapsed : 0.0;
    // The subtraction is unsigned, so count must not exceed total.
    const double left = rate > 0.0 ? static_cast<double>(total - count) / rate : 0.0;
    // Rounds down: 50 of 200 fills 7 of the 30 cells.
    const int filled = static_cast<int>(count * barWidth / total);
    std::fprintf(stderr, "%s%s [%s%s] %zu/%zu frames  %.1f fps  %s %s%s", terminal ? "\r" : "", label.c_str(),
                 std::string(std::size_t(filled), '#').c_str(),
                 std::string(std::size_t(barWidth - filled), '-').c_str(), count, total, rate,
                 last ? "took" : "ETA", minutesAndSeconds(last ? elapsed : left).c_str(),
                 terminal && !last ? "" : "\n");
}
