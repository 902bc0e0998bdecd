/*
 * Records positions under the hash of their next three bytes and under their byte pair, with -1
 * for none; positions too near the end are left out.
 */
#include "match_finder.h"

#include <algorithm>

MatchFinder::MatchFinder() : head3_(1u << hashBits, -1), head2_(1u << 16, -1), prev_(1u << 20, -1) {}

void MatchFinder::reset() {
    std::fill(head3_.begin(), head3_.end(), -1);
    std::fill(head2_.begin(), head2_.end(), -1);
    std::fill(prev_.begin(), prev_.end(), -1);
}

void MatchFinder::insert(const std::uint8_t* data, std::int64_t size, std::int64_t pos) {
    if (pos + 1 >= size)
        return;
    head2_[pair(data + pos)] = static_cast<std::int32_t>(pos);
    if (pos + 2 >= size)
        return;
    std::int32_t& head = head3_[hash3(data + pos)];
    // The old head must be linked before pos replaces it, or the chain would lose its older
    // positions.
    prev_[pos & 0xFFFFF] = head;
    head = static_cast<std::int32_t>(pos);
}

std::int64_t MatchFinder::lastPair(const std::uint8_t* data, std::int64_t pos) const {
    return head2_[pair(data + pos)];
}
