#pragma once
// A real allocation failure for tests: caps the process's address space a little above what it uses
// now, so that the next large allocation fails as it would on a full machine. Only for a child process
// of its own (a death test): nothing lifts the cap again.

#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>

// AddressSanitizer's allocator ends the process when the cap stops it mapping more, where malloc and
// new fail the allocation; memory mapped directly fails the same way under both.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool heapFailsUnderTheCap = false;
#elif defined(__has_feature)
inline constexpr bool heapFailsUnderTheCap = !__has_feature(address_sanitizer);
#else
inline constexpr bool heapFailsUnderTheCap = true;
#endif

inline bool capAddressSpaceGrowth(std::size_t headroomBytes) {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    if (!(statm >> pages))
        return false;
    const rlimit cap{pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + headroomBytes, RLIM_INFINITY};
    return setrlimit(RLIMIT_AS, &cap) == 0;
}
