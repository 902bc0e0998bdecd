#pragma once
// Port extension (not part of Windows): a clock the program's caller sets. Once in use,
// QueryPerformanceCounter and GetTickCount read the time given here instead of the system's monotonic
// clock, so that a capture tool can render frames at exact times however long each frame takes.
// Sleep still waits in real time and does not move the virtual clock.

#include <cstdint>

namespace win32port {

// From now on the counters read this time (nanoseconds; the counter frequency stays 10^9 per second).
void useVirtualClock(std::int64_t nanoseconds);

// Moves the virtual clock on; ignored while the real clock is in use. Negative steps are refused so
// that the counter never runs backwards.
void advanceVirtualClock(std::int64_t nanoseconds);

// Back to the system's monotonic clock.
void useRealClock();

bool virtualClockInUse();

} // namespace win32port
