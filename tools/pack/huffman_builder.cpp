/*
 * Turns symbol frequencies into prefix codes in two steps. buildCodeLengths joins trees to get
 * each symbol's depth and retries with flatter frequencies until the depth fits the limit.
 * canonicalCodes then numbers the symbols from those lengths alone, so a decoder that receives
 * only the lengths arrives at the same codes.
 */
#include "huffman_builder.h"

#include <algorithm>
#include <functional>
#include <queue>

namespace {

// Plain Huffman lengths by repeatedly joining the two lightest trees.
std::vector<std::uint8_t> huffmanLengths(const std::vector<std::uint32_t>& frequencies) {
    struct Node {
        std::uint64_t weight;
        int index;
    };
    const auto heavier = [](const Node& a, const Node& b) { return a.weight > b.weight; };
    std::priority_queue<Node, std::vector<Node>, decltype(heavier)> heap(heavier);
    std::vector<int> parent;
    for (std::size_t s = 0; s < frequencies.size(); ++s) {
        if (frequencies[s] != 0) {
            heap.push({frequencies[s], static_cast<int>(parent.size())});
            parent.push_back(-1);
        }
    }
    while (heap.size() > 1) {
        const Node a = heap.top();
        heap.pop();
        const Node b = heap.top();
        heap.pop();
        const int joined = static_cast<int>(parent.size());
        parent.push_back(-1);
        parent[a.index] = joined;
        parent[b.index] = joined;
        heap.push({a.weight + b.weight, joined});
    }
    std::vector<std::uint8_t> lengths(frequencies.size(), 0);
    // Leaves took the first node numbers in symbol order, so counting used symbols again finds
    // each one's node. Frequencies 1, 1, 2 give lengths 2, 2, 1.
    std::size_t leaf = 0;
    for (std::size_t s = 0; s < frequencies.size(); ++s) {
        if (frequencies[s] == 0)
            continue;
        int depth = 0;
        for (int n = static_cast<int>(leaf); parent[n] != -1; n = parent[n])
            ++depth;
        lengths[s] = static_cast<std::uint8_t>(std::min(depth, 255));
        ++leaf;
    }
    return lengths;
}

} // namespace

std::vector<std::uint8_t> buildCodeLengths(std::vector<std::uint32_t> frequencies, int maxLength) {
    int used = 0;
    for (std::uint32_t f : frequencies)
        used += f != 0 ? 1 : 0;
    // A lone leaf would be its own root at depth 0, and length 0 means unused. The lowest unused
    // symbols are therefore given frequency 1.
    for (std::size_t s = 0; s < frequencies.size() && used < 2; ++s) {
        if (frequencies[s] == 0) {
            frequencies[s] = 1;
            ++used;
        }
    }
    // Flattening the frequencies until the deepest code fits keeps the code near optimal.
    for (;;) {
        std::vector<std::uint8_t> lengths = huffmanLengths(frequencies);
        if (*std::max_element(lengths.begin(), lengths.end()) <= maxLength)
            return lengths;
        // A used symbol must not drop to 0 and lose its code: 5 becomes 2, but 1 stays 1.
        for (std::uint32_t& f : frequencies)
            if (f != 0)
                f = std::max<std::uint32_t>(1, f >> 1);
    }
}

std::vector<std::uint32_t> canonicalCodes(const std::vector<std::uint8_t>& lengths) {
    std::uint32_t count[17] = {};
    for (std::uint8_t l : lengths)
        ++count[l];
    // Unused symbols must take no code space. Lengths 2, 2, 1 then give next[1] = 0 and next[2] =
    // 2, so the codes are 10, 11 and 0.
    count[0] = 0;
    std::uint32_t next[17] = {};
    std::uint32_t code = 0;
    for (int l = 1; l <= 16; ++l) {
        code = (code + count[l - 1]) << 1;
        next[l] = code;
    }
    std::vector<std::uint32_t> codes(lengths.size(), 0);
    for (std::size_t s = 0; s < lengths.size(); ++s)
        if (lengths[s] != 0)
            codes[s] = next[lengths[s]]++;
    return codes;
}
