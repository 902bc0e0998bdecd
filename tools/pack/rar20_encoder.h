#pragma once
// The RAR 2.0 compressor: LZ77 over the 1 MiB window (hash chains, lazy matching, the four remembered
// distances, the last-match code and two-byte short matches) or audio mode with 1 to 4 predicted
// channels, chosen per member by size. Huffman tables are rebuilt per block and sent as deltas against
// the previous ones where that is shorter. The encoder mirrors every piece of decoder state that carries
// from one solid member to the next.

#include "match_finder.h"

#include <rar20_audio.h>
#include <rar20_tables.h>

#include <cstdint>
#include <string>
#include <vector>

// The decoder state that outlives a member, as the encoder predicts it.
struct Rar20EncoderState {
    bool fresh = true;                               // no tables sent since the last reset
    std::uint32_t oldDist[4] = {};                   // ring of the last four distances
    std::uint32_t oldDistPtr = 0;                    // distances written to the ring
    std::uint32_t lastDist = 0;                      // distance of the last match
    std::uint32_t lastLength = 0;                    // length of the last match
    std::uint8_t oldTable[Rar20::oldTableSize] = {}; // lengths of the table set in force
    int definedTableBytes = Rar20::oldTableSize;     // of oldTable, the bytes a decoder surely holds
    bool audioBlock = false;                         // the tables in force are audio tables
    int channels = 1;                                // audio channels of those tables
    int curChannel = 0;                              // channel of the next audio byte
    std::int32_t channelDelta = 0;                   // last delta of any channel
    Rar20AudioChannel audio[Rar20::maxChannels];
    std::uint32_t escapeCode[Rar20::maxChannels] = {}; // code of "new tables" in the tables in force
    int escapeLength[Rar20::maxChannels] = {};         // its length; per channel in audio mode
};

struct EncodedMember {
    std::vector<std::uint8_t> bytes; // the data area
    std::string mode;                // "lz" or "audio N"
};

class Rar20Encoder {
public:
    // Compresses `size` bytes as the next member. When `solid`, the member continues from everything
    // encoded since the last non-solid member; otherwise the encoder starts afresh. The member's bytes
    // become part of the window.
    EncodedMember encodeMember(const std::uint8_t* data, std::size_t size, bool solid);

    // Takes the last member back out of the window and the state, as when it is stored instead.
    void dropLastMember();

private:
    std::vector<std::uint8_t> encodeLz(std::int64_t start, std::int64_t end, Rar20EncoderState& state);
    std::vector<std::uint8_t> encodeAudio(const std::uint8_t* data, std::size_t size, int channels,
                                          Rar20EncoderState& state);

    std::vector<std::uint8_t> stream_; // every byte the decoder's window has seen since the reset
    std::int64_t streamStart_ = 0;     // position of the reset in stream_ (always 0)
    MatchFinder finder_;
    Rar20EncoderState state_;
    // Undo record of the last member.
    Rar20EncoderState savedState_;
    MatchFinder::Heads savedHeads_;
    std::size_t savedStreamSize_ = 0;
};
