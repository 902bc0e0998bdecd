#pragma once
// The RAR 2.0 decoder: LZ77 over a 1 MiB window with Huffman-coded literals, lengths and distances and a
// four-entry distance history, or audio mode with per-channel prediction. Its state outlives a member
// so that solid members continue where the previous one ended.

#include "archive_buffer.h"
#include "rar20_audio.h"
#include "rar20_bit_input.h"
#include "rar20_decode_table.h"
#include "rar20_tables.h"

#include <cstdint>

// How decoding one member ended. Everything but `complete` stops early and the member comes out short.
enum class Rar20Outcome {
    complete,           // every declared byte produced
    truncated,          // the data area ended before the member did
    repeatAtTableStart, // a table's code lengths began with "repeat the previous length"
    badDistance,        // a match reached before the first byte produced since the decoder was reset
    outputOverrun,      // a flush would have passed the member's declared size
};

const char* rar20OutcomeName(Rar20Outcome outcome);

// What the block walk asks of one member.
struct Rar20Member {
    bool solid = false;             // continue from the previous member's state
    std::uint32_t unpackedSize = 0; // bytes the member declares
    std::uint8_t* output = nullptr; // the member's buffer, or null when it is only decoded for its state
    std::uint32_t capacity = 0;     // bytes the buffer holds
    std::uint32_t* outputCount = nullptr; // bytes delivered so far (the caller's size)
};

class Rar20Decoder {
public:
    // Decodes one member's data area from `source` into `window` (1 MiB, zeroed by the caller when it
    // was allocated), delivering to the member's output when it has one.
    Rar20Outcome decodeMember(std::uint8_t* window, PackedSource& source, const Rar20Member& member);

    // A freshly allocated window holds none of the bytes produced so far.
    void forgetHistory() { produced_ = 0; }

private:
    void resetState(std::uint8_t* window);
    bool readTables(PackedSource& source);
    void readLastTables(PackedSource& source);
    bool step(PackedSource& source);
    bool copyMatch(std::uint32_t length, std::uint32_t distance);
    void flushWindow();

    Rar20BitInput in_;
    std::uint8_t* window_ = nullptr; // the lookup's window; every index into it is masked to 20 bits
    std::uint32_t unpPtr_ = 0;       // next window index to write
    std::uint32_t wrPtr_ = 0;        // first window index not yet delivered
    std::int64_t bytesLeft_ = 0;     // bytes still to produce; decoding runs while it is not negative
    std::uint64_t produced_ = 0;     // bytes produced since the last reset: the reach of any distance
    const Rar20Member* member_ = nullptr;
    Rar20Outcome outcome_ = Rar20Outcome::complete;

    Rar20DecodeTable LD_, DD_, RD_, BD_;      // literal/length, distance, repeat-length, code-length codes
    Rar20DecodeTable MD_[Rar20::maxChannels]; // audio codes, one per channel
    std::uint8_t oldTable_[Rar20::oldTableSize] = {}; // code lengths of the previous table set
    bool audioBlock_ = false;                         // the current block is in audio mode
    std::int32_t channels_ = 1;                       // audio channels, 1 … 4
    std::int32_t curChannel_ = 0;                     // channel of the next audio byte
    std::int32_t channelDelta_ = 0;                   // last delta of any channel
    Rar20AudioChannel audio_[Rar20::maxChannels];
    std::uint32_t oldDist_[4] = {}; // the last four distances, a ring
    std::uint32_t oldDistPtr_ = 0;  // distances written to the ring
    std::uint32_t lastDist_ = 0;    // distance of the last match
    std::uint32_t lastLength_ = 0;  // length of the last match
};
