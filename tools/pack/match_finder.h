#pragma once
// Finds earlier occurrences of the bytes at a position through hash chains over the last 1 MiB: a chain
// of positions per hash of the next three bytes, and the latest position of every byte pair for the
// two-byte matches at short distances.

#include <cstdint>
#include <vector>

class MatchFinder {
public:
    MatchFinder();

    // Forgets every position (a non-solid member starts afresh).
    void reset();

    // Makes `pos` findable; needs the byte pair (and triple, when present) at pos inside `size`.
    void insert(const std::uint8_t* data, std::int64_t size, std::int64_t pos);

    // Calls visit(distance, length) for chain candidates at `pos`, nearest first, with lengths of at
    // least 3, up to `maxLength` bytes, no farther than `maxDistance` and not before `firstPos`.
    template <class Visit>
    void forEachMatch(const std::uint8_t* data, std::int64_t pos, int maxLength, std::int64_t firstPos,
                      std::int64_t maxDistance, int maxChain, Visit&& visit) const;

    // The latest earlier position of the byte pair at pos, or −1.
    std::int64_t lastPair(const std::uint8_t* data, std::int64_t pos) const;

    // The hash heads, which are all a member changes besides the chains of its own positions; saving and
    // restoring them takes that member back out.
    struct Heads {
        std::vector<std::int32_t> triple, pair;
    };
    Heads saveHeads() const { return {head3_, head2_}; }
    void restoreHeads(Heads heads) {
        head3_ = std::move(heads.triple);
        head2_ = std::move(heads.pair);
    }

private:
    static constexpr int hashBits = 17;
    static std::uint32_t hash3(const std::uint8_t* p) {
        return ((std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]) * 2654435761u) >>
               (32 - hashBits);
    }
    static std::uint32_t pair(const std::uint8_t* p) { return std::uint32_t{p[0]} << 8 | p[1]; }

    std::vector<std::int32_t> head3_; // latest position of each triple hash, −1 when none
    std::vector<std::int32_t> head2_; // latest position of each byte pair
    std::vector<std::int32_t> prev_;  // per position (mod 1 MiB): the previous one with the same hash
};

template <class Visit>
void MatchFinder::forEachMatch(const std::uint8_t* data, std::int64_t pos, int maxLength,
                               std::int64_t firstPos, std::int64_t maxDistance, int maxChain,
                               Visit&& visit) const {
    if (maxLength < 3)
        return;
    std::int64_t candidate = head3_[hash3(data + pos)];
    int bestLength = 2;
    for (int chain = 0; candidate >= 0 && chain < maxChain; ++chain) {
        const std::int64_t distance = pos - candidate;
        if (candidate < firstPos || distance > maxDistance || distance <= 0)
            break;
        // The byte past the best length decides quickly whether this candidate can be longer.
        if (data[candidate + bestLength] == data[pos + bestLength] && data[candidate] == data[pos]) {
            int length = 0;
            while (length < maxLength && data[candidate + length] == data[pos + length])
                ++length;
            if (length > bestLength) {
                bestLength = length;
                if (!visit(static_cast<std::uint32_t>(distance), length) || length == maxLength)
                    return;
            }
        }
        const std::int32_t older = prev_[candidate & 0xFFFFF];
        if (older >= candidate)
            break;
        candidate = older;
    }
}
