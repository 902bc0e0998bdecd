#pragma once
// Large buffers of the ports' own (a stream's copy of a document, a reader's long text): mapped
// directly and backed by huge pages where the system has them, so tens of megabytes cost a few page
// faults instead of thousands; given back, a buffer is kept for the next one its owner makes instead
// of mapping new pages, which the system would clear first. Each owner keeps one block, the largest;
// its pages are handed back lazily (MADV_FREE), so under memory pressure the system takes them.

#include <cstddef>
#include <mutex>

namespace portmemory {

// Where a buffer is large enough to be mapped on its own.
constexpr std::size_t spareBlockFrom = std::size_t{2} << 20;

void* mapHuge(std::size_t bytes);
void* remapHuge(void* block, std::size_t oldBytes, std::size_t newBytes);

class SpareBlock {
public:
    SpareBlock() = default;
    SpareBlock(const SpareBlock&) = delete;
    SpareBlock& operator=(const SpareBlock&) = delete;
    ~SpareBlock();

    // A block of at least bytes (set to what it has), its contents undefined; null when memory ran
    // out.
    void* take(std::size_t& bytes);
    // Takes back a block that take or remapHuge made.
    void keep(void* block, std::size_t bytes);

private:
    std::mutex lock_;
    void* block_ = nullptr;
    std::size_t bytes_ = 0;
};

} // namespace portmemory
