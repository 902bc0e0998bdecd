/*
 * Compresses members into RAR 2.0 data by trying LZ coding and then audio coding with each channel
 * count, and keeps the shortest result. encodeMember gives each attempt its own copy of the
 * encoder state and commits only the winner's, because the state must follow what the decoder will
 * read. Both coders work in blocks: they count symbols, build codes, write the escape in the old
 * code, then the new tables, then the symbols. stream_ and finder_ carry earlier bytes on to later
 * solid members, and dropLastMember takes the latest member back out.
 */
#include "rar20_encoder.h"

#include "bit_writer.h"
#include "huffman_builder.h"
#include "lz_parse.h"
#include "table_writer.h"

#include <algorithm>

using namespace Rar20;

namespace {

constexpr std::size_t lzBlockTokens = 0x8000;    // symbols per LZ table set
constexpr std::size_t audioBlockBytes = 0x10000; // bytes per audio table set
constexpr std::size_t trailingPadBytes = 3;

// Starts a block: the "new tables" code of the tables in force unless this is the first table set
// since a reset, which the decoder reads without being told.
void beginBlock(BitWriter& out, const Rar20EncoderState& state) {
    if (!state.fresh)
        writeEscape(out, state);
}

void writeLzBlock(BitWriter& out, Rar20EncoderState& state, const LzToken* tokens, std::size_t count) {
    std::vector<std::uint32_t> ld(literalCodes, 0), dd(distanceCodes, 0), rd(repeatLengthCodes, 0);
    for (std::size_t i = 0; i < count; ++i) {
        ++ld[tokens[i].symbol];
        if (tokens[i].subKind == 1)
            ++dd[tokens[i].sub];
        else if (tokens[i].subKind == 2)
            ++rd[tokens[i].sub];
    }
    ++ld[newTables]; // always codable: the next block or solid member starts with it
    const std::vector<std::uint8_t> ldLengths = buildCodeLengths(ld, maxCodeLength);
    const std::vector<std::uint8_t> ddLengths = buildCodeLengths(dd, maxCodeLength);
    const std::vector<std::uint8_t> rdLengths = buildCodeLengths(rd, maxCodeLength);
    // writeTables receives the lengths as one run, in the order LD, DD, RD.
    std::vector<std::uint8_t> all(ldLengths);
    all.insert(all.end(), ddLengths.begin(), ddLengths.end());
    all.insert(all.end(), rdLengths.begin(), rdLengths.end());

    beginBlock(out, state);
    writeTables(out, state, false, 1, all);
    const std::vector<std::uint32_t> ldCodes = canonicalCodes(ldLengths);
    const std::vector<std::uint32_t> ddCodes = canonicalCodes(ddLengths);
    const std::vector<std::uint32_t> rdCodes = canonicalCodes(rdLengths);
    // Stored only after beginBlock has written the escape in the previous code. The next block, or
    // the next solid member, will write its escape with this one.
    state.escapeCode[0] = ldCodes[newTables];
    state.escapeLength[0] = ldLengths[newTables];

    for (std::size_t i = 0; i < count; ++i) {
        const LzToken& t = tokens[i];
        out.put(ldCodes[t.symbol], ldLengths[t.symbol]);
        if (t.subKind == 1) {
            out.put(t.extra1, t.bits1);
            out.put(ddCodes[t.sub], ddLengths[t.sub]);
            out.put(t.extra2, t.bits2);
        } else if (t.subKind == 2) {
            out.put(rdCodes[t.sub], rdLengths[t.sub]);
            out.put(t.extra1, t.bits1);
        } else {
            // Literals and the repeat of the last match have bits1 = 0, so this writes nothing for
            // them; a short match writes its extra distance bits.
            out.put(t.extra1, t.bits1);
        }
    }
}

void resetState(Rar20EncoderState& state) {
    state = Rar20EncoderState{};
}

} // namespace

std::vector<std::uint8_t> Rar20Encoder::encodeLz(std::int64_t start, std::int64_t end,
                                                 Rar20EncoderState& state) {
    // Two parses: the first learns what each symbol costs in this member, the second uses it.
    const MatchFinder::Heads heads = finder_.saveHeads();
    Rar20EncoderState trial = state;
    const std::vector<LzToken> first =
        parseLz(stream_.data(), start, end, streamStart_, finder_, trial, LzPrices::typical());
    // Without this the heads would still point at later positions of the member, and a search that
    // meets one of those stops at once.
    finder_.restoreHeads(heads);
    const std::vector<LzToken> tokens =
        parseLz(stream_.data(), start, end, streamStart_, finder_, state, LzPrices::fromTokens(first));
    BitWriter out;
    // 70000 tokens make blocks of 32768, 32768 and 4464. An empty member has no tokens, so it gets
    // no block and no table set.
    for (std::size_t i = 0; i < tokens.size(); i += lzBlockTokens)
        writeLzBlock(out, state, tokens.data() + i, std::min(lzBlockTokens, tokens.size() - i));
    return out.finish();
}

std::vector<std::uint8_t> Rar20Encoder::encodeAudio(const std::uint8_t* data, std::size_t size, int channels,
                                                    Rar20EncoderState& state) {
    BitWriter out;
    std::vector<std::uint8_t> deltas(std::min(size, audioBlockBytes));
    for (std::size_t blockStart = 0; blockStart < size; blockStart += audioBlockBytes) {
        const std::size_t count = std::min(audioBlockBytes, size - blockStart);
        // The channel cycle restarts where the table header declares fewer channels than it stands at.
        Rar20EncoderState trial = state;
        if (trial.curChannel >= channels)
            trial.curChannel = 0;
        std::vector<std::vector<std::uint32_t>> freq(channels, std::vector<std::uint32_t>(audioCodes, 0));
        const int firstChannel = trial.curChannel;
        for (std::size_t i = 0; i < count; ++i) {
            Rar20AudioChannel& v = trial.audio[trial.curChannel];
            const std::int32_t delta = audioDeltaFor(v, trial.channelDelta, data[blockStart + i]);
            // Called for its effect on the channel, not its result: the decoder takes the same
            // step, and the next delta must be worked out from the state it leaves.
            decodeAudio(v, trial.channelDelta, delta);
            deltas[i] = static_cast<std::uint8_t>(delta);
            ++freq[trial.curChannel][delta];
            trial.curChannel = (trial.curChannel + 1) % channels;
        }
        std::vector<std::uint8_t> all;
        std::vector<std::vector<std::uint8_t>> lengths(channels);
        std::vector<std::vector<std::uint32_t>> codes(channels);
        for (int c = 0; c < channels; ++c) {
            // Counted for every channel, so that the escape has a code whichever channel is next
            // when the block ends.
            ++freq[c][audioNewTables];
            lengths[c] = buildCodeLengths(freq[c], maxCodeLength);
            codes[c] = canonicalCodes(lengths[c]);
            all.insert(all.end(), lengths[c].begin(), lengths[c].end());
        }
        beginBlock(out, state);
        writeTables(out, state, true, channels, all);
        for (std::size_t i = 0; i < count; ++i) {
            // Repeats the rotation of the counting loop: with 2 channels and firstChannel 1, bytes
            // 0, 1 and 2 belong to channels 1, 0 and 1.
            const int c = (firstChannel + static_cast<int>(i)) % channels;
            out.put(codes[c][deltas[i]], lengths[c][deltas[i]]);
        }
        // Only the audio fields come back from trial. It was copied before the tables were
        // written, so assigning it whole would undo any change writeTables made to state.
        std::copy(std::begin(trial.audio), std::end(trial.audio), std::begin(state.audio));
        state.channelDelta = trial.channelDelta;
        state.curChannel = trial.curChannel;
        for (int c = 0; c < channels; ++c) {
            state.escapeCode[c] = codes[c][audioNewTables];
            state.escapeLength[c] = lengths[c][audioNewTables];
        }
    }
    return out.finish();
}

EncodedMember Rar20Encoder::encodeMember(const std::uint8_t* data, std::size_t size, bool solid) {
    if (!solid) {
        stream_.clear();
        finder_.reset();
        resetState(state_);
    }
    // Saved after the reset above, so dropLastMember goes back to the start of this member. For a
    // non-solid member that is the empty state.
    savedState_ = state_;
    savedHeads_ = finder_.saveHeads();
    savedStreamSize_ = stream_.size();

    const auto start = static_cast<std::int64_t>(stream_.size());
    stream_.insert(stream_.end(), data, data + size);
    Rar20EncoderState lzState = state_;
    EncodedMember best{encodeLz(start, start + static_cast<std::int64_t>(size), lzState), "lz"};
    Rar20EncoderState bestState = lzState;
    // Audio attempts do not touch stream_ or finder_. The bytes added for LZ stay there even if
    // audio wins, so later solid members can still refer to them.
    for (int channels = 1; channels <= maxChannels; ++channels) {
        Rar20EncoderState audioState = state_;
        std::vector<std::uint8_t> bytes = encodeAudio(data, size, channels, audioState);
        // A tie keeps the earlier attempt, so LZ comes before audio and fewer channels before
        // more.
        if (bytes.size() < best.bytes.size()) {
            best = {std::move(bytes), "audio " + std::to_string(channels)};
            bestState = audioState;
        }
    }
    state_ = bestState;
    // Some decoders read a few bytes ahead of the last code. Three zero bytes satisfy them and stay
    // short of the five that would make a decoder look for a table set after the member's last code.
    best.bytes.insert(best.bytes.end(), trailingPadBytes, 0);
    return best;
}

// Works once after each encodeMember, because the saved heads are moved out here. State, heads and
// stream must go back together, or later matches would point at bytes that are gone.
void Rar20Encoder::dropLastMember() {
    state_ = savedState_;
    finder_.restoreHeads(std::move(savedHeads_));
    stream_.resize(savedStreamSize_);
}
