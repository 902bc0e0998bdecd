/*
 * Keeps at most one released memory block for reuse, so that a later request can avoid a fresh
 * mapping. Blocks come from take and go back through keep; between the two the caller owns them,
 * and the destructor unmaps only the one being held.
 */
#include "spare_block.h"

#include <utility>

#include <sys/mman.h>

namespace portmemory {

void* mapHuge(std::size_t bytes) {
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    madvise(mapped, bytes, MADV_HUGEPAGE); // only advice: without huge pages it is ordinary memory
    return mapped;
}

void* remapHuge(void* block, std::size_t oldBytes, std::size_t newBytes) {
    void* moved = mremap(block, oldBytes, newBytes, MREMAP_MAYMOVE);
    if (moved == MAP_FAILED)
        return nullptr;
    madvise(moved, newBytes, MADV_HUGEPAGE);
    return moved;
}

SpareBlock::~SpareBlock() {
    if (block_ != nullptr)
        munmap(block_, bytes_);
}

// bytes is both request and answer: with 8 MiB held, a request for 4 MiB returns the block and
// sets bytes to 8 MiB. A reused block may still hold old contents.
void* SpareBlock::take(std::size_t& bytes) {
    void* block = nullptr;
    std::size_t held = 0;
    {
        std::lock_guard<std::mutex> hold(lock_);
        // Swapping both fields out under the lock gives the block to one caller only and leaves
        // the slow mapping calls outside it.
        std::swap(block, block_);
        std::swap(held, bytes_);
    }
    if (block == nullptr)
        return mapHuge(bytes);
    if (held >= bytes) {
        bytes = held;
        return block;
    }
    return remapHuge(block, held, bytes);
}

void SpareBlock::keep(void* block, std::size_t bytes) {
    // The kernel may now reclaim the pages, so the contents must no longer be relied on.
    madvise(block, bytes, MADV_FREE);
    std::lock_guard<std::mutex> hold(lock_);
    // The larger block stays; on a tie the newcomer is unmapped.
    if (bytes_ >= bytes) {
        munmap(block, bytes);
        return;
    }
    if (block_ != nullptr)
        munmap(block_, bytes_);
    block_ = block;
    bytes_ = bytes;
}

} // namespace portmemory
