/*
 * Decodes one archive member at a time from packed bits into a ring-shaped 1 MiB window and copies
 * finished stretches of it to the member's buffer. decodeMember drives the work: it refills the
 * input, flushes the window when space runs short and calls step, which turns one symbol into a
 * byte, a match or a new table set. Failures are recorded in outcome_ and end the loop. Tables,
 * window and histories stay between calls, so a solid member must directly follow its predecessor,
 * with the same window.
 */
#include "rar20_decoder.h"

#include <algorithm>
#include <cstring>

using namespace Rar20;

const char* rar20OutcomeName(Rar20Outcome outcome) {
    switch (outcome) {
    case Rar20Outcome::complete:
        return "complete";
    case Rar20Outcome::truncated:
        return "data area ends early";
    case Rar20Outcome::repeatAtTableStart:
        return "table starts with a repeat code";
    case Rar20Outcome::badDistance:
        return "distance before the first byte";
    case Rar20Outcome::outputOverrun:
        return "output longer than declared";
    }
    return "unknown";
}

// Decode tables are left alone, since decodeMember reads a new set right after this. Clearing
// oldTable_ gives that set a base of zeros even if its header asks to keep the previous lengths.
void Rar20Decoder::resetState(std::uint8_t* window) {
    curChannel_ = 0;
    channelDelta_ = 0;
    std::fill(std::begin(audio_), std::end(audio_), Rar20AudioChannel{});
    std::fill(std::begin(oldDist_), std::end(oldDist_), 0u);
    oldDistPtr_ = 0;
    lastDist_ = 0;
    lastLength_ = 0;
    std::memset(window, 0, windowSize);
    std::memset(oldTable_, 0, sizeof oldTable_);
    unpPtr_ = 0;
    wrPtr_ = 0;
    produced_ = 0;
}

// A table set: two header bits (audio mode; keep the previous lengths as the base of a delta), in audio
// mode two bits of channel count, 19 four-bit lengths of the code-length code, then the lengths of every
// table in that code. Symbols 0…15 add to the previous length (mod 16), 16 repeats the last length
// 3…6 times, 17 and 18 write runs of 3…10 and 11…138 zeros.
bool Rar20Decoder::readTables(PackedSource& source) {
    if (in_.inAddr > Rar20BitInput::bufferSize - 25)
        in_.fillInput(source);
    const std::uint32_t header = in_.getBits();
    audioBlock_ = (header & 0x8000) != 0;
    if ((header & 0x4000) == 0)
        std::memset(oldTable_, 0, sizeof oldTable_);
    in_.addBits(2);

    int tableSize = lzTableSize;
    if (audioBlock_) {
        // The header was peeked before any bits were consumed, so the channel count still sits in
        // bits 13 and 12: 0xE000 gives 2 + 1 = 3 channels.
        channels_ = static_cast<std::int32_t>((header >> 12) & 3) + 1;
        if (curChannel_ >= channels_)
            curChannel_ = 0;
        in_.addBits(2);
        tableSize = audioCodes * channels_;
    }

    std::uint8_t bitLengths[bitLengthCodes];
    for (std::uint8_t& length : bitLengths)
        length = static_cast<std::uint8_t>(in_.takeBits(4));
    makeDecodeTable(bitLengths, bitLengthCodes, BD_);

    // Zeroed over its full 1028 entries: an LZ set fills 374, and the final copy into oldTable_
    // then leaves zeros behind them as the base for a later audio set.
    std::uint8_t table[oldTableSize] = {};
    for (int i = 0; i < tableSize;) {
        if (in_.inAddr > Rar20BitInput::bufferSize - 5)
            in_.fillInput(source);
        const std::uint32_t s = decodeSymbol(in_, BD_);
        if (s < 16) {
            // Adding modulo 16 lets a length shrink too: an old length of 5 and symbol 14 give 19
            // & 15 = 3.
            table[i] = static_cast<std::uint8_t>((s + oldTable_[i]) & 15);
            ++i;
        } else if (s == 16) {
            if (i == 0) {
                outcome_ = Rar20Outcome::repeatAtTableStart;
                return false;
            }
            for (std::uint32_t n = in_.takeBits(2) + 3; n > 0 && i < tableSize; --n, ++i)
                table[i] = table[i - 1];
        } else {
            std::uint32_t n = s == 17 ? in_.takeBits(3) + 3 : in_.takeBits(7) + 11;
            for (; n > 0 && i < tableSize; --n)
                table[i++] = 0;
        }
    }

    if (audioBlock_) {
        for (int c = 0; c < channels_; ++c)
            makeDecodeTable(table + audioCodes * c, audioCodes, MD_[c]);
    } else {
        makeDecodeTable(table, literalCodes, LD_);
        makeDecodeTable(table + literalCodes, distanceCodes, DD_);
        makeDecodeTable(table + literalCodes + distanceCodes, repeatLengthCodes, RD_);
    }
    std::memcpy(oldTable_, table, sizeof oldTable_);
    return true;
}

// A stream may end with a table set for the next solid member, announced by the new-tables code.
void Rar20Decoder::readLastTables(PackedSource& source) {
    // Needs at least five input bytes left. A symbol read here in vain costs nothing, because the
    // next member refills the input from its own start.
    if (in_.readTop < in_.inAddr + 5)
        return;
    if (audioBlock_) {
        if (decodeSymbol(in_, MD_[curChannel_]) == audioNewTables)
            readTables(source);
    } else if (decodeSymbol(in_, LD_) == newTables) {
        readTables(source);
    }
}

bool Rar20Decoder::copyMatch(std::uint32_t length, std::uint32_t distance) {
    // After a reset the remembered distances are 0, so repeating one before any match is rejected
    // here. A zero length passes: repeatLastMatch yields it before the first match, and it copies
    // nothing.
    if (length != 0 && (distance == 0 || distance > produced_)) {
        outcome_ = Rar20Outcome::badDistance;
        return false;
    }
    oldDist_[oldDistPtr_++ & 3] = distance;
    lastDist_ = distance;
    lastLength_ = length;
    bytesLeft_ -= length;
    // Unsigned wraparound plus the mask finds the ring position: index 5 and distance 10 give
    // 1048571.
    const std::uint32_t from = (unpPtr_ - distance) & windowMask;
    // The source lies `distance` behind the write position in the ring, so `windowSize - distance` ahead
    // of it: the two ranges are apart only when both gaps hold the length.
    const bool apart = distance >= length && windowSize - distance >= length;
    if (apart && from + length <= windowSize && unpPtr_ + length <= windowSize) {
        // Apart and unwrapped: one block copy does what the loop below does.
        std::memcpy(window_ + unpPtr_, window_ + from, length);
        unpPtr_ = (unpPtr_ + length) & windowMask;
    } else {
        // One byte at a time: a distance shorter than the length repeats a pattern.
        for (std::uint32_t k = 0; k < length; ++k) {
            window_[unpPtr_] = window_[(unpPtr_ - distance) & windowMask];
            unpPtr_ = (unpPtr_ + 1) & windowMask;
        }
    }
    produced_ += length;
    return true;
}

void Rar20Decoder::flushWindow() {
    if (member_->output != nullptr) {
        const std::uint32_t length = (unpPtr_ - wrPtr_) & windowMask;
        // Added in 64 bits so that the sum cannot wrap. If it does not fit, none of the pending
        // bytes are delivered.
        if (std::uint64_t{*member_->outputCount} + length > member_->capacity) {
            bytesLeft_ = -1;
            outcome_ = Rar20Outcome::outputOverrun;
        } else {
            std::uint8_t* out = member_->output + *member_->outputCount;
            // Pending bytes may wrap around the ring: from index 1048570 with length 10, six come
            // from its end and four from its start.
            const std::uint32_t first = std::min(length, windowSize - wrPtr_);
            std::memcpy(out, window_ + wrPtr_, first);
            std::memcpy(out + first, window_, length - first);
            *member_->outputCount += length;
        }
    }
    wrPtr_ = unpPtr_;
}

// One symbol of the main loop; false when the stream is invalid.
bool Rar20Decoder::step(PackedSource& source) {
    if (audioBlock_) {
        const std::uint32_t s = decodeSymbol(in_, MD_[curChannel_]);
        if (s == audioNewTables)
            return readTables(source);
        // The index may reach windowSize here; decodeMember masks it before the next use.
        window_[unpPtr_++] = decodeAudio(audio_[curChannel_], channelDelta_, static_cast<std::int32_t>(s));
        ++produced_;
        if (++curChannel_ == channels_)
            curChannel_ = 0;
        --bytesLeft_;
        return true;
    }

    const std::uint32_t s = decodeSymbol(in_, LD_);
    if (s < 256) {
        window_[unpPtr_++] = static_cast<std::uint8_t>(s);
        ++produced_;
        --bytesLeft_;
        return true;
    }
    if (s >= firstNewMatch) {
        const std::uint32_t k = s - firstNewMatch;
        // Symbol 280 is slot 10 with base 12 and one extra bit: length 15 or 16 before the bonus,
        // which has to wait for the distance that follows in the stream.
        std::uint32_t length = lengthBase[k] + 3 + in_.takeBits(lengthBits[k]);
        const std::uint32_t d = decodeSymbol(in_, DD_);
        const std::uint32_t distance = distanceBase[d] + 1 + in_.takeBits(distanceBits[d]);
        length += newMatchBonus(distance);
        return copyMatch(length, distance);
    }
    if (s == newTables)
        return readTables(source);
    if (s == repeatLastMatch)
        return copyMatch(lastLength_, lastDist_);
    if (s < firstShortMatch) {
        // Symbol 257 picks the newest distance and 260 the oldest of the four.
        const std::uint32_t distance = oldDist_[(oldDistPtr_ - (s - repeatLastMatch)) & 3];
        const std::uint32_t k = decodeSymbol(in_, RD_);
        const std::uint32_t length =
            lengthBase[k] + 2 + in_.takeBits(lengthBits[k]) + oldMatchBonus(distance);
        return copyMatch(length, distance);
    }
    const std::uint32_t k = s - firstShortMatch;
    const std::uint32_t distance = shortDistanceBase[k] + 1 + in_.takeBits(shortDistanceBits[k]);
    return copyMatch(2, distance);
}

Rar20Outcome Rar20Decoder::decodeMember(std::uint8_t* window, PackedSource& source,
                                        const Rar20Member& member) {
    window_ = window;
    member_ = &member;
    outcome_ = Rar20Outcome::complete;
    if (!member.solid)
        resetState(window);
    in_.firstFill(source);
    if (!member.solid && (!readTables(source) || in_.overrun())) {
        if (outcome_ == Rar20Outcome::complete)
            outcome_ = Rar20Outcome::truncated;
        return outcome_;
    }

    // One less than the size, because the loop runs while this is not negative: with size 3, three
    // literals take it from 2 to −1, and size 0 skips the loop.
    bytesLeft_ = std::int64_t{member.unpackedSize} - 1;
    while (bytesLeft_ >= 0) {
        unpPtr_ &= windowMask;
        // A match takes at most 51 bits (15 + 5 + 15 + 16), so one check before each step is
        // enough; readTables makes its own checks.
        if (in_.inAddr > Rar20BitInput::bufferSize - 30)
            in_.fillInput(source);
        // Flushes once fewer than 270 positions separate the write index from undelivered bytes;
        // the longest match is 260, so a step cannot overwrite them. Equal indices mean that
        // nothing is pending, not a full ring.
        if (((wrPtr_ - unpPtr_) & windowMask) < 270 && wrPtr_ != unpPtr_)
            flushWindow();
        if (outcome_ != Rar20Outcome::complete)
            break;
        const std::uint32_t stepStart = unpPtr_;
        if (!step(source))
            break;
        if (in_.overrun()) {
            // The step read bits past the data: drop what it made.
            unpPtr_ = stepStart;
            outcome_ = Rar20Outcome::truncated;
            break;
        }
    }
    unpPtr_ &= windowMask;
    if (outcome_ == Rar20Outcome::complete)
        readLastTables(source);
    // Runs after a failed step too, so bytes made before it still reach the output.
    flushWindow();
    return outcome_;
}
