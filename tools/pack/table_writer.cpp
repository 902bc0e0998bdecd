/*
 * Turns a set of Huffman code lengths into the bits that announce a new table. The lengths are
 * run-length coded twice, against zeros and against the previous table, and the cheaper plan is
 * written. The shared state then takes on the new lengths, so the next call can code against them.
 * An escape for the old table has to be written before its replacement, because both functions
 * work on that same state.
 */
#include "table_writer.h"

#include "huffman_builder.h"

#include <algorithm>

using namespace Rar20;

namespace {

struct LengthSymbol {
    std::uint8_t symbol; // 0…15 a delta, 16 repeat previous, 17/18 zero runs
    std::uint8_t bits;   // extra bits
    std::uint8_t extra;
};

// The code-length symbols for `lengths` against `base` (the previous lengths, or zeros).
std::vector<LengthSymbol> lengthSymbols(const std::vector<std::uint8_t>& lengths, const std::uint8_t* base) {
    std::vector<LengthSymbol> out;
    const std::size_t n = lengths.size();
    for (std::size_t i = 0; i < n;) {
        const std::uint8_t v = lengths[i];
        std::size_t run = 1;
        while (i + run < n && lengths[i + run] == v)
            ++run;
        // Zero runs are tested first and ignore the base. A run of 140 zeros gives one symbol 18
        // for 138, then two single deltas.
        if (v == 0 && run >= 11) {
            const std::size_t take = std::min<std::size_t>(run, 138);
            out.push_back({18, 7, static_cast<std::uint8_t>(take - 11)});
            i += take;
        } else if (v == 0 && run >= 3) {
            out.push_back({17, 3, static_cast<std::uint8_t>(run - 3)});
            // The first of a run goes out as a delta, since a repeat needs a predecessor: five 8s
            // become one delta and a repeat of 4 (extra 1).
            i += run;
        } else if (i > 0 && v == lengths[i - 1] && run >= 3) {
            const std::size_t take = std::min<std::size_t>(run, 6);
            out.push_back({16, 2, static_cast<std::uint8_t>(take - 3)});
            i += take;
        } else {
            // Differences wrap modulo 16: length 3 over base 5 is sent as 14, and 5 + 14 gives 3
            // again.
            out.push_back({static_cast<std::uint8_t>((v - base[i]) & 15), 0, 0});
            ++i;
        }
    }
    return out;
}

struct LengthPlan {
    std::vector<LengthSymbol> symbols;
    std::vector<std::uint8_t> codeLengths; // of the 19-symbol code-length code
    std::uint64_t bits = 0;
};

LengthPlan plan(const std::vector<std::uint8_t>& lengths, const std::uint8_t* base) {
    LengthPlan p;
    p.symbols = lengthSymbols(lengths, base);
    std::vector<std::uint32_t> freq(bitLengthCodes, 0);
    for (const LengthSymbol& s : p.symbols)
        ++freq[s.symbol];
    p.codeLengths = buildCodeLengths(freq, 15);
    p.bits = 4 * bitLengthCodes;
    for (const LengthSymbol& s : p.symbols)
        p.bits += p.codeLengths[s.symbol] + s.bits;
    return p;
}

} // namespace

void writeTables(BitWriter& out, Rar20EncoderState& state, bool audio, int channels,
                 const std::vector<std::uint8_t>& lengths) {
    const std::uint8_t zeros[oldTableSize] = {};
    const LengthPlan fresh = plan(lengths, zeros);
    // A delta needs every base length that the decoder surely holds.
    const bool deltaPossible = state.definedTableBytes >= static_cast<int>(lengths.size());
    const LengthPlan delta = deltaPossible ? plan(lengths, state.oldTable) : LengthPlan{};
    // An empty plan counts 0 bits and would win, hence the first test; a tie goes to the fresh
    // plan.
    const bool useDelta = deltaPossible && delta.bits < fresh.bits;
    const LengthPlan& chosen = useDelta ? delta : fresh;

    out.put((audio ? 2u : 0u) | (useDelta ? 1u : 0u), 2);
    if (audio) {
        out.put(static_cast<std::uint32_t>(channels - 1), 2);
        state.channels = channels;
        // A channel still in range carries on across the new table.
        if (state.curChannel >= channels)
            state.curChannel = 0;
    }
    for (std::uint8_t l : chosen.codeLengths)
        out.put(l, 4);
    const std::vector<std::uint32_t> codes = canonicalCodes(chosen.codeLengths);
    for (const LengthSymbol& s : chosen.symbols) {
        out.put(codes[s.symbol], chosen.codeLengths[s.symbol]);
        out.put(s.extra, s.bits);
    }

    std::fill(std::begin(state.oldTable), std::end(state.oldTable), std::uint8_t{0});
    std::copy(lengths.begin(), lengths.end(), state.oldTable);
    // A longer set that follows cannot be a delta: after 374 lengths, two audio channels need 514.
    state.definedTableBytes = static_cast<int>(lengths.size());
    state.audioBlock = audio;
    state.fresh = false;
}

void writeEscape(BitWriter& out, const Rar20EncoderState& state) {
    // Only audio tables have an escape per channel; LZ keeps its own in slot 0.
    const int c = state.audioBlock ? state.curChannel : 0;
    out.put(state.escapeCode[c], state.escapeLength[c]);
}
