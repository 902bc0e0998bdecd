#include <memoryapi.h>

#include "spare_block.h"

#include <map>
#include <mutex>

#include <sys/mman.h>

namespace {

// The size of every live allocation by its start: releasing names only the start.
class Allocations {
public:
    void add(void* start, SIZE_T size) {
        std::lock_guard<std::mutex> hold(lock_);
        sizes_[start] = size;
    }
    // The size of the allocation at start, now forgotten; 0 when there is none.
    SIZE_T take(void* start) {
        std::lock_guard<std::mutex> hold(lock_);
        const auto found = sizes_.find(start);
        if (found == sizes_.end())
            return 0;
        const SIZE_T size = found->second;
        sizes_.erase(found);
        return size;
    }

private:
    std::mutex lock_;
    std::map<void*, SIZE_T> sizes_;
};

Allocations& allocations() {
    static Allocations live;
    return live;
}

} // namespace

LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect) {
    if (address != nullptr || size == 0 || allocationType != (MEM_COMMIT | MEM_RESERVE) ||
        protect != PAGE_READWRITE)
        return nullptr;
    void* start = portmemory::mapHuge(size); // below 2 MiB the advice changes nothing
    if (start == nullptr)
        return nullptr;
    allocations().add(start, size);
    return start;
}

BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType) {
    if (address == nullptr || size != 0 || freeType != MEM_RELEASE)
        return FALSE;
    const SIZE_T mapped = allocations().take(address);
    return mapped != 0 && munmap(address, mapped) == 0 ? TRUE : FALSE;
}
