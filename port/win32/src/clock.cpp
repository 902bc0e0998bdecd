/*
 * Serves the performance counter and the tick count from one nanosecond time source, which is
 * either the system's monotonic clock or a time set by the caller. Both counters go through
 * monotonicNanoseconds, so switching clocks affects them together. The shared state is a pair of
 * atomics, which lets any thread read while another sets the time.
 */
#include <win32_virtual_clock.h>
#include <windows.h>

#include <atomic>
#include <ctime>

namespace {

constexpr LONGLONG nanosecondsPerSecond = 1'000'000'000;

// The time a capture tool set; read from any thread, as the counters are.
struct VirtualClock {
    std::atomic<bool> inUse{false};
    std::atomic<std::int64_t> nanoseconds{0};
};

VirtualClock& virtualClock() {
    static VirtualClock clock;
    return clock;
}

LONGLONG monotonicNanoseconds() {
    if (virtualClock().inUse.load())
        return virtualClock().nanoseconds.load();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return LONGLONG(now.tv_sec) * nanosecondsPerSecond + now.tv_nsec;
}

} // namespace

namespace win32port {

void useVirtualClock(std::int64_t nanoseconds) {
    // The time is stored before the flag, so a thread that sees the virtual clock in use cannot
    // read a time from before this call.
    virtualClock().nanoseconds.store(nanoseconds);
    virtualClock().inUse.store(true);
}

void advanceVirtualClock(std::int64_t nanoseconds) {
    if (nanoseconds > 0 && virtualClock().inUse.load())
        virtualClock().nanoseconds.fetch_add(nanoseconds);
}

void useRealClock() {
    virtualClock().inUse.store(false);
}

bool virtualClockInUse() {
    return virtualClock().inUse.load();
}

} // namespace win32port

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (count == nullptr)
        return FALSE;
    count->QuadPart = monotonicNanoseconds();
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (frequency == nullptr)
        return FALSE;
    frequency->QuadPart = nanosecondsPerSecond;
    return TRUE;
}

DWORD GetTickCount() {
    // The cast keeps the low 32 bits, so the count wraps to 0 after 2^32 ms, about 49.7 days.
    return static_cast<DWORD>(monotonicNanoseconds() / 1'000'000);
}

void Sleep(DWORD milliseconds) {
    timespec pause{static_cast<time_t>(milliseconds / 1000),
                   static_cast<long>(milliseconds % 1000) * 1'000'000};
    // A signal ends nanosleep early and leaves the remaining time in pause, so the loop sleeps
    // only for what is left.
    while (nanosleep(&pause, &pause) != 0) {
    }
}
