#include "lz_parse.h"

#include <algorithm>

using namespace Rar20;

namespace {

constexpr int maxMatch = 257;                 // every match code can carry this length
constexpr std::int64_t maxDistance = 0xFFF00; // a little inside the window
constexpr int maxChain = 96;
constexpr int literalBits = 9; // the price of a literal, for weighing matches

enum class Kind { literal, last, old, shortMatch, fresh };

struct Candidate {
    Kind kind = Kind::literal;
    int length = 1;
    std::uint32_t distance = 0;
    int historyIndex = 0; // old: 1 … 4 back in the ring
    int cost = literalBits;

    int gain() const { return kind == Kind::literal ? 0 : length * literalBits - cost; }
};

template <std::size_t N>
int slotOf(const std::array<std::uint32_t, N>& base, std::uint32_t value) {
    int k = static_cast<int>(N) - 1;
    while (base[k] > value)
        --k;
    return k;
}

int matchLength(const std::uint8_t* data, std::int64_t pos, std::int64_t from, int limit) {
    int n = 0;
    while (n < limit && data[from + n] == data[pos + n])
        ++n;
    return n;
}

// Rough prices in bits, from typical code lengths; they only rank candidates.
int freshCost(int length, std::uint32_t distance) {
    const std::uint32_t v = static_cast<std::uint32_t>(length) - 3 - newMatchBonus(distance);
    return 8 + lengthBits[slotOf(lengthBase, v)] + 5 + distanceBits[slotOf(distanceBase, distance - 1)];
}
int oldCost(int length, std::uint32_t distance) {
    const std::uint32_t v = static_cast<std::uint32_t>(length) - 2 - oldMatchBonus(distance);
    return 7 + 3 + lengthBits[slotOf(lengthBase, v)];
}

class Parser {
public:
    Parser(const std::uint8_t* data, std::int64_t end, std::int64_t firstPos, MatchFinder& finder,
           Rar20EncoderState& state)
        : data_(data), end_(end), firstPos_(firstPos), finder_(finder), state_(state) {}

    Candidate best(std::int64_t pos) const {
        Candidate best;
        const int limit = static_cast<int>(std::min<std::int64_t>(maxMatch, end_ - pos));
        if (limit < 2)
            return best;
        const std::int64_t reach = pos - firstPos_;
        consider(best, historyCandidates(pos, limit, reach));
        finder_.forEachMatch(
            data_, pos, limit, firstPos_, std::min(maxDistance, reach), maxChain,
            [&](std::uint32_t distance, int length) {
                if (static_cast<std::uint32_t>(length) >= 3 + newMatchBonus(distance))
                    consider(best, {Kind::fresh, length, distance, 0, freshCost(length, distance)});
                return true;
            });
        if (best.kind == Kind::literal) {
            const std::int64_t at = finder_.lastPair(data_, pos);
            if (at >= firstPos_ && pos - at <= 256)
                consider(best, {Kind::shortMatch, 2, static_cast<std::uint32_t>(pos - at), 0,
                                7 + shortDistanceBits[slotOf(shortDistanceBase,
                                                             static_cast<std::uint32_t>(pos - at - 1))]});
        }
        return best;
    }

    void emit(const Candidate& c, std::int64_t pos, std::vector<LzToken>& out) {
        LzToken t;
        if (c.kind == Kind::literal) {
            t.symbol = data_[pos];
            out.push_back(t);
            return;
        }
        if (c.kind == Kind::last) {
            t.symbol = repeatLastMatch;
        } else if (c.kind == Kind::old) {
            t.symbol = static_cast<std::uint16_t>(repeatLastMatch + c.historyIndex);
            const std::uint32_t v = static_cast<std::uint32_t>(c.length) - 2 - oldMatchBonus(c.distance);
            const int k = slotOf(lengthBase, v);
            t.subKind = 2;
            t.sub = static_cast<std::uint8_t>(k);
            t.bits1 = lengthBits[k];
            t.extra1 = v - lengthBase[k];
        } else if (c.kind == Kind::shortMatch) {
            const int k = slotOf(shortDistanceBase, c.distance - 1);
            t.symbol = static_cast<std::uint16_t>(firstShortMatch + k);
            t.bits1 = shortDistanceBits[k];
            t.extra1 = c.distance - 1 - shortDistanceBase[k];
        } else {
            const std::uint32_t v = static_cast<std::uint32_t>(c.length) - 3 - newMatchBonus(c.distance);
            const int k = slotOf(lengthBase, v);
            const int d = slotOf(distanceBase, c.distance - 1);
            t.symbol = static_cast<std::uint16_t>(firstNewMatch + k);
            t.bits1 = lengthBits[k];
            t.extra1 = v - lengthBase[k];
            t.subKind = 1;
            t.sub = static_cast<std::uint8_t>(d);
            t.bits2 = distanceBits[d];
            t.extra2 = c.distance - 1 - distanceBase[d];
        }
        out.push_back(t);
        // As the decoder's match copy does, for every kind of match.
        state_.oldDist[state_.oldDistPtr++ & 3] = c.distance;
        state_.lastDist = c.distance;
        state_.lastLength = static_cast<std::uint32_t>(c.length);
    }

private:
    static void consider(Candidate& best, const Candidate& c) {
        if (c.gain() > best.gain())
            best = c;
    }

    Candidate historyCandidates(std::int64_t pos, int limit, std::int64_t reach) const {
        Candidate best;
        for (int r = 1; r <= 4; ++r) {
            const std::uint32_t distance = state_.oldDist[(state_.oldDistPtr - r) & 3];
            if (distance == 0 || distance > reach)
                continue;
            const int length = matchLength(data_, pos, pos - distance, limit);
            if (r == 1 && distance == state_.lastDist && state_.lastLength >= 2 &&
                static_cast<std::uint32_t>(length) >= state_.lastLength)
                consider(best, {Kind::last, static_cast<int>(state_.lastLength), distance, 0, 5});
            if (static_cast<std::uint32_t>(length) >= 2 + oldMatchBonus(distance))
                consider(best, {Kind::old, length, distance, r, oldCost(length, distance)});
        }
        return best;
    }

    const std::uint8_t* data_;
    std::int64_t end_;
    std::int64_t firstPos_;
    MatchFinder& finder_;
    Rar20EncoderState& state_;
};

} // namespace

std::vector<LzToken> parseLz(const std::uint8_t* data, std::int64_t start, std::int64_t end,
                             std::int64_t firstPos, MatchFinder& finder, Rar20EncoderState& state) {
    Parser parser(data, end, firstPos, finder, state);
    std::vector<LzToken> tokens;
    std::int64_t pos = start;
    Candidate current = parser.best(pos);
    while (pos < end) {
        finder.insert(data, end, pos);
        Candidate next;
        if (pos + 1 < end)
            next = parser.best(pos + 1);
        // Lazy step: a literal now is better when the match one byte on gains clearly more.
        if (current.kind != Kind::literal && next.gain() > current.gain() + literalBits)
            current = Candidate{};
        parser.emit(current, pos, tokens);
        const int length = current.length;
        for (int k = 1; k < length; ++k)
            finder.insert(data, end, pos + k);
        pos += length;
        current = length == 1 ? next : (pos < end ? parser.best(pos) : Candidate{});
    }
    return tokens;
}
