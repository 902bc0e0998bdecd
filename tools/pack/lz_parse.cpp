/*
 * Walks a member's bytes from start to end and at each step picks a literal or one of four kinds
 * of match by the bits saved. parseLz drives the walk: Parser::best proposes a candidate, a look
 * one byte ahead may turn it into a literal, and Parser::emit appends the token and updates the
 * distance history that later searches read. A search at a position needs all earlier positions in
 * the finder but not that position itself, which fixes the order of insertions and searches.
 */
#include "lz_parse.h"

#include "huffman_builder.h"

#include <algorithm>

using namespace Rar20;

namespace {

constexpr int maxMatch = 257;                 // every match code can carry this length
constexpr std::int64_t maxDistance = 0xFFF00; // a little inside the window
constexpr int maxChain = 256;

enum class Kind { literal, last, old, shortMatch, fresh };

struct Candidate {
    Kind kind = Kind::literal;
    int length = 1;
    std::uint32_t distance = 0;
    int historyIndex = 0; // old: 1 … 4 back in the ring
    int gain = 0;         // bits saved against coding the same bytes as literals

    Candidate() = default;
    Candidate(Kind k, int n, std::uint32_t d, int r) : kind(k), length(n), distance(d), historyIndex(r) {}
};

// Scans down to the last slot whose base is not above value, which must be at least base[0] or the
// index would run below zero. With bases 0, 4 and 8, a value of 6 lands in slot 1 and leaves 6 - 4
// = 2 for the extra bits.
template <std::size_t N>
int slotOf(const std::array<std::uint32_t, N>& base, std::uint32_t value) {
    int k = static_cast<int>(N) - 1;
    while (base[k] > value)
        --k;
    return k;
}

// from + n may run past pos, because a match may overlap the bytes it produces: at distance 1, one
// byte repeats over the whole length.
int matchLength(const std::uint8_t* data, std::int64_t pos, std::int64_t from, int limit) {
    int n = 0;
    while (n < limit && data[from + n] == data[pos + n])
        ++n;
    return n;
}

// The subtraction is unsigned, so length must be at least 3 plus the bonus; best checks this
// before it asks for the cost. Distances are coded less one, so distance 1 becomes value 0.
int freshCost(const LzPrices& p, int length, std::uint32_t distance) {
    const std::uint32_t v = static_cast<std::uint32_t>(length) - 3 - newMatchBonus(distance);
    const int k = slotOf(lengthBase, v);
    const int d = slotOf(distanceBase, distance - 1);
    return p.ld[firstNewMatch + k] + lengthBits[k] + p.dd[d] + distanceBits[d];
}
int oldCost(const LzPrices& p, int back, int length, std::uint32_t distance) {
    const std::uint32_t v = static_cast<std::uint32_t>(length) - 2 - oldMatchBonus(distance);
    const int k = slotOf(lengthBase, v);
    return p.ld[repeatLastMatch + back] + p.rd[k] + lengthBits[k];
}
int shortCost(const LzPrices& p, std::uint32_t distance) {
    const int k = slotOf(shortDistanceBase, distance - 1);
    return p.ld[firstShortMatch + k] + shortDistanceBits[k];
}

class Parser {
public:
    Parser(const std::uint8_t* data, std::int64_t start, std::int64_t end, std::int64_t firstPos,
           MatchFinder& finder, Rar20EncoderState& state, const LzPrices& prices)
        : data_(data), start_(start), end_(end), firstPos_(firstPos), finder_(finder), state_(state),
          prices_(prices), literalPrefix_(static_cast<std::size_t>(end - start) + 1, 0) {
        // Entry k holds the literal price of the first k bytes, so a stretch is priced by one
        // subtraction. With literals at 9 bits, bytes 2 to 4 cost 45 - 18 = 27.
        for (std::int64_t i = start; i < end; ++i)
            literalPrefix_[i - start + 1] = literalPrefix_[i - start] + prices.ld[data[i]];
    }

    // Returns the candidate that saves the most bits, or a one-byte literal when none saves
    // anything. With fewer than two bytes left it returns before reading data, so pos may equal
    // end_.
    Candidate best(std::int64_t pos) const {
        Candidate best;
        const int limit = static_cast<int>(std::min<std::int64_t>(maxMatch, end_ - pos));
        if (limit < 2)
            return best;
        const std::int64_t reach = pos - firstPos_;
        consider(best, historyCandidates(pos, limit, reach));
        finder_.forEachMatch(data_, pos, limit, firstPos_, std::min(maxDistance, reach), maxChain,
                             [&](std::uint32_t distance, int length) {
                                 if (static_cast<std::uint32_t>(length) >= 3 + newMatchBonus(distance))
                                     consider(best, priced({Kind::fresh, length, distance, 0}, pos,
                                                           freshCost(prices_, length, distance)));
                                 return true;
                             });
        // The two-byte match is tried only when nothing else saved bits. A limit of at least 2
        // ensures that the pair at pos can be read.
        if (best.kind == Kind::literal) {
            const std::int64_t at = finder_.lastPair(data_, pos);
            if (at >= firstPos_ && pos - at <= 256) {
                const auto distance = static_cast<std::uint32_t>(pos - at);
                consider(best, priced({Kind::shortMatch, 2, distance, 0}, pos, shortCost(prices_, distance)));
            }
        }
        return best;
    }

    // A literal returns early because it leaves the distance history as it was. parseLz relies on
    // that when it keeps a candidate that was found before the literal was emitted.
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
    // The strict test lets the earlier candidate win a tie and keeps a literal, with its gain of
    // 0, over a match that saves nothing.
    static void consider(Candidate& best, const Candidate& c) {
        if (c.gain > best.gain)
            best = c;
    }

    Candidate priced(Candidate c, std::int64_t pos, int cost) const {
        c.gain =
            static_cast<int>(literalPrefix_[pos - start_ + c.length] - literalPrefix_[pos - start_]) - cost;
        return c;
    }

    Candidate historyCandidates(std::int64_t pos, int limit, std::int64_t reach) const {
        Candidate best;
        for (int r = 1; r <= 4; ++r) {
            // oldDistPtr stands one past the newest entry, so r = 1 is the latest distance. With
            // oldDistPtr at 5, that entry was written to slot 4 & 3 = 0 and is read from (5 - 1) &
            // 3 = 0.
            const std::uint32_t distance = state_.oldDist[(state_.oldDistPtr - r) & 3];
            if (distance == 0 || distance > reach)
                continue;
            const int length = matchLength(data_, pos, pos - distance, limit);
            // The repeat code carries no length, so it fits only where at least the whole last
            // length matches, and it then stands for exactly that length.
            if (r == 1 && distance == state_.lastDist && state_.lastLength >= 2 &&
                static_cast<std::uint32_t>(length) >= state_.lastLength)
                consider(best, priced({Kind::last, static_cast<int>(state_.lastLength), distance, 0}, pos,
                                      prices_.ld[repeatLastMatch]));
            if (static_cast<std::uint32_t>(length) >= 2 + oldMatchBonus(distance))
                consider(best, priced({Kind::old, length, distance, r}, pos,
                                      oldCost(prices_, r, length, distance)));
        }
        return best;
    }

    const std::uint8_t* data_;
    std::int64_t start_;
    std::int64_t end_;
    std::int64_t firstPos_;
    MatchFinder& finder_;
    Rar20EncoderState& state_;
    const LzPrices& prices_;
    std::vector<std::int64_t> literalPrefix_; // literal prices summed over the member, from start_
};

} // namespace

// Under these prices a three-byte new match costs 8 + 5 bits plus its extra bits, against 3 * 9 =
// 27 for literals, so it saves at most 14.
LzPrices LzPrices::typical() {
    LzPrices p;
    std::fill(std::begin(p.ld), std::end(p.ld), 8);
    std::fill(std::begin(p.ld), std::begin(p.ld) + 256, 9);
    p.ld[repeatLastMatch] = 5;
    std::fill(std::begin(p.ld) + firstOldDistance, std::begin(p.ld) + newTables, 7);
    std::fill(std::begin(p.dd), std::end(p.dd), 5);
    std::fill(std::begin(p.rd), std::end(p.rd), 3);
    return p;
}

LzPrices LzPrices::fromTokens(const std::vector<LzToken>& tokens) {
    // Counts start at 1 so that a symbol missing from the tokens still gets a code length. A
    // length of 0 would make it look free to the next parse.
    std::vector<std::uint32_t> ld(literalCodes, 1), dd(distanceCodes, 1), rd(repeatLengthCodes, 1);
    for (const LzToken& t : tokens) {
        ++ld[t.symbol];
        if (t.subKind == 1)
            ++dd[t.sub];
        else if (t.subKind == 2)
            ++rd[t.sub];
    }
    LzPrices p;
    const auto fill = [](const std::vector<std::uint32_t>& freq, int* out) {
        const std::vector<std::uint8_t> lengths = buildCodeLengths(freq, maxCodeLength);
        std::copy(lengths.begin(), lengths.end(), out);
    };
    fill(ld, p.ld);
    fill(dd, p.dd);
    fill(rd, p.rd);
    return p;
}

std::vector<LzToken> parseLz(const std::uint8_t* data, std::int64_t start, std::int64_t end,
                             std::int64_t firstPos, MatchFinder& finder, Rar20EncoderState& state,
                             const LzPrices& prices) {
    Parser parser(data, start, end, firstPos, finder, state, prices);
    std::vector<LzToken> tokens;
    std::int64_t pos = start;
    Candidate current = parser.best(pos);
    while (pos < end) {
        // pos must go in before the search at pos + 1, or a run of one byte could not match at
        // distance 1.
        finder.insert(data, end, pos);
        Candidate next;
        if (pos + 1 < end)
            next = parser.best(pos + 1);
        // Lazy step: a literal now is better when the match one byte on saves more.
        if (current.kind != Kind::literal && next.gain > current.gain)
            current = Candidate{};
        parser.emit(current, pos, tokens);
        const int length = current.length;
        for (int k = 1; k < length; ++k)
            finder.insert(data, end, pos + k);
        pos += length;
        // After a literal the lookahead still holds, as the history is unchanged and pos is where
        // it was taken. After a match both have moved, so the search runs again with the match's
        // positions inserted.
        current = length == 1 ? next : (pos < end ? parser.best(pos) : Candidate{});
    }
    return tokens;
}
