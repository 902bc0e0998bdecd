#include <windows.h>

#include <ctime>

namespace {

constexpr LONGLONG nanosecondsPerSecond = 1'000'000'000;

LONGLONG monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return LONGLONG(now.tv_sec) * nanosecondsPerSecond + now.tv_nsec;
}

} // namespace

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
    return static_cast<DWORD>(monotonicNanoseconds() / 1'000'000);
}

void Sleep(DWORD milliseconds) {
    timespec pause{static_cast<time_t>(milliseconds / 1000),
                   static_cast<long>(milliseconds % 1000) * 1'000'000};
    while (nanosleep(&pause, &pause) != 0) {
    }
}
