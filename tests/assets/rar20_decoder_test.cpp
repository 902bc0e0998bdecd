#include "archive_fixture.h"
#include "rar20_stream_builder.h"

#include <rar20_audio.h>
#include <rar20_bit_input.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A one-member archive whose data area is `stream`, declaring `unpacked` bytes.
std::string decode(const std::vector<std::uint8_t>& stream, std::uint32_t unpacked) {
    RawBlock b;
    b.name = "m";
    b.method = 0x35;
    b.data = stream;
    b.unpackedSize = unpacked;
    return lookup(rawArchive({b}), "m");
}

// On a failure `expected` is what still comes out: the bytes before a bad distance or an early
// end, but nothing at all on an overrun.
struct StreamCase {
    const char* what;
    std::vector<std::uint8_t> stream;
    std::uint32_t unpacked;
    std::string expected;
    Rar20Outcome outcome;
};

// `more` runs after the literals, so its matches can reach back into the text.
std::vector<std::uint8_t> literals(const std::string& text, void (*more)(Rar20StreamBuilder&) = nullptr,
                                   bool pad = true) {
    Rar20StreamBuilder s;
    s.lzTables();
    for (char c : text)
        s.literal(static_cast<unsigned char>(c));
    if (more != nullptr)
        more(s);
    return s.finish(pad);
}

std::vector<StreamCase> streamCases() {
    return {
        {"literals", literals("hello"), 5, "hello", Rar20Outcome::complete},
        {"distance 1, length 10 repeats the last byte",
         literals("x",
                  [](Rar20StreamBuilder& s) {
                      s.newMatch(7, 0, 0, 0, 0, 0); // length slot 7: 7 + 3 = 10; distance slot 0: 1
                  }),
         11, std::string(11, 'x'), Rar20Outcome::complete},
        {"a distance shorter than the length repeats a pattern",
         literals("ab",
                  [](Rar20StreamBuilder& s) {
                      s.newMatch(3, 0, 0, 1, 0, 0); // length 6 at distance 2
                  }),
         8, "abababab", Rar20Outcome::complete},
        {"last-match code at the start makes nothing",
         literals("",
                  [](Rar20StreamBuilder& s) {
                      s.symbol(256);
                      s.literal('a');
                  }),
         1, "a", Rar20Outcome::complete},
        {"last-match code repeats length and distance",
         literals("abc",
                  [](Rar20StreamBuilder& s) {
                      s.newMatch(0, 0, 0, 2, 0, 0); // length 3 at distance 3
                      s.symbol(256);
                  }),
         9, "abcabcabc", Rar20Outcome::complete},
        {"remembered distance, no bonus below 0x101",
         literals("abcd",
                  [](Rar20StreamBuilder& s) {
                      s.newMatch(0, 0, 0, 3, 0, 0); // length 3 at distance 4
                      s.oldMatch(1, 0);             // length slot 0: 0 + 2 = 2 at distance 4
                  }),
         9, "abcdabcda", Rar20Outcome::complete},
        {"short match: two bytes at a short distance",
         literals("abcdef",
                  [](Rar20StreamBuilder& s) {
                      s.symbol(261);   // slot 0: distance 1 + 2 extra bits
                      s.out.put(3, 2); // distance 4
                  }),
         8, "abcdefcd", Rar20Outcome::complete},
        {"new tables in the middle",
         literals("ab",
                  [](Rar20StreamBuilder& s) {
                      s.symbol(269);
                      s.lzTables(true); // deltas of 0 keep the same lengths
                      s.literal('c');
                  }),
         3, "abc", Rar20Outcome::complete},
        {"repeat code at a table's first position",
         [] {
             Rar20StreamBuilder s;
             s.tablesStartingWithRepeat();
             return s.finish();
         }(),
         4, "", Rar20Outcome::repeatAtTableStart},
        {"distance beyond what was produced",
         literals("a",
                  [](Rar20StreamBuilder& s) {
                      s.newMatch(0, 0, 0, 4, 1, 1); // distance slot 4: 5 + 1 = 6
                  }),
         4, "a", Rar20Outcome::badDistance},
        {"remembered distance of zero", literals("a", [](Rar20StreamBuilder& s) { s.oldMatch(2, 0); }), 3,
         "a", Rar20Outcome::badDistance},
        {"data area ends before the member", literals("abc", nullptr, false), 1000, "abc",
         Rar20Outcome::truncated},
        {"empty data area", {}, 10, "", Rar20Outcome::truncated},
        {"match past the declared size",
         literals("a", [](Rar20StreamBuilder& s) { s.newMatch(7, 0, 0, 0, 0, 0); }), 5, "",
         Rar20Outcome::outputOverrun},
        {"zero-size member produces nothing", literals("abc"), 0, "", Rar20Outcome::complete},
        // With no weights yet, each channel's byte is its own previous byte minus the delta.
        {"fewer channels than the next channel restart the cycle",
         [] {
             Rar20StreamBuilder s;
             s.audioTables(4);
             for (int delta : {10, 20, 30})
                 s.audioDelta(delta); // channels 0, 1, 2: the next is 3
             s.audioDelta(256);
             s.audioTables(2);
             for (int delta : {1, 2})
                 s.audioDelta(delta); // channels 0 and 1 again
             return s.finish();
         }(),
         5, std::string("\xF6\xEC\xE2\xF5\xEA", 5), Rar20Outcome::complete},
        {"more channels than the next channel keep the cycle",
         [] {
             Rar20StreamBuilder s;
             s.audioTables(4);
             s.audioDelta(10); // channel 0: the next is 1
             s.audioDelta(256);
             s.audioTables(2);
             for (int delta : {3, 4})
                 s.audioDelta(delta); // channels 1 and 0
             return s.finish();
         }(),
         3, std::string("\xF6\xFD\xF2", 3), Rar20Outcome::complete},
        {"audio mode, one channel",
         [] {
             Rar20StreamBuilder s;
             s.audioTables(1);
             for (int i = 0; i < 3; ++i)
                 s.audioDelta(0);
             return s.finish();
         }(),
         3, std::string(3, '\0'), Rar20Outcome::complete},
    };
}

TEST(Rar20Decoder, StreamTable) {
    for (const StreamCase& c : streamCases()) {
        EXPECT_EQ(decode(c.stream, c.unpacked), c.expected) << c.what;
        // Refers to the decode in the line above; another decode in between would replace the
        // outcome.
        EXPECT_EQ(lastDecodeOutcome(), c.outcome) << c.what;
    }
}

// A member may end with the new-tables code and a table set; a solid member after it reads no tables
// and decodes with that set, whether its lengths were given as they are or as deltas to the old ones.
TEST(Rar20Decoder, ASolidMemberDecodesWithTheTablesThePreviousOneEndedWith) {
    for (bool keepOld : {true, false}) {
        SCOPED_TRACE(keepOld ? "lengths as deltas" : "lengths as they are");
        Rar20StreamBuilder first;
        first.lzTables();
        first.literal('a');
        first.literal('b');
        first.symbol(269);
        first.lzTables(keepOld, 10);
        Rar20StreamBuilder second(10);
        second.literal('c');
        second.literal('d');
        RawBlock a, b;
        a.name = "a";
        b.name = "b";
        a.method = b.method = 0x35;
        a.data = first.finish();
        b.data = second.finish();
        a.unpackedSize = b.unpackedSize = 2;
        b.flags |= 0x10; // solid
        const std::vector<std::uint8_t> archive = rawArchive({a, b}, 0x08);
        EXPECT_EQ(lookup(archive, "a"), "ab");
        EXPECT_EQ(lookup(archive, "b"), "cd");
        EXPECT_EQ(lastDecodeOutcome(), Rar20Outcome::complete);
    }
}

// Far matches: new-distance matches gain a byte from 0x2000 on and another from 0x40000 on; matches at
// a remembered distance gain one more, from 0x101 on.
struct DistanceCase {
    std::uint32_t distance;
    std::uint32_t newLength; // length slot 0 (3 before the bonus)
    std::uint32_t oldLength; // repeat-length slot 0 (2 before the bonus)
};

TEST(Rar20Decoder, DistanceLengthRules) {
    // The distances lie on both sides of each limit. At 0x40000 the new match has 3 + 2 = 5 bytes
    // and the remembered one 2 + 3 = 5, as it gains from all three limits.
    const DistanceCase cases[] = {
        {0x100, 3, 2}, {0x101, 3, 3}, {0x1FFF, 3, 3}, {0x2000, 4, 4}, {0x3FFFF, 4, 4}, {0x40000, 5, 5},
    };
    for (const DistanceCase& c : cases) {
        std::string history(c.distance, '\0');
        // The history is exactly as long as the distance, so the match starts at its first byte,
        // and the 23-letter cycle makes a copy from a neighbouring distance show.
        for (std::uint32_t i = 0; i < c.distance; ++i)
            history[i] = static_cast<char>('a' + i % 23);
        Rar20StreamBuilder s;
        s.lzTables();
        for (char ch : history)
            s.literal(static_cast<unsigned char>(ch));
        // Takes the highest slot whose base is not above the distance less one; the rest goes into
        // the extra bits. Distance 6 gives 5, hence slot 4 with base 4 and extra 1.
        int slot = 47;
        while (Rar20::distanceBase[slot] > c.distance - 1)
            --slot;
        s.newMatch(0, 0, 0, slot, c.distance - 1 - Rar20::distanceBase[slot], Rar20::distanceBits[slot]);
        s.oldMatch(1, 0);
        const std::uint32_t total = c.distance + c.newLength + c.oldLength;
        const std::string out = decode(s.finish(), total);
        ASSERT_EQ(out.size(), total) << c.distance;
        std::string expected = history;
        // Copying one byte at a time from the growing end lets both matches run on as one, since
        // they share the distance.
        for (std::uint32_t k = 0; k < c.newLength + c.oldLength; ++k)
            expected.push_back(expected[expected.size() - c.distance]);
        EXPECT_EQ(out, expected) << "distance " << c.distance;
    }
}

// A stream and, beside it, what plain LZ makes of it: each match copied one byte at a time from the
// output itself, with no window to wrap.
struct LzPair {
    Rar20StreamBuilder stream;
    std::string expected;
    std::uint32_t seed = 12345;

    std::uint32_t next(std::uint32_t bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    }
    void literal(int byte) {
        stream.literal(byte);
        expected.push_back(static_cast<char>(byte));
    }
    void match(std::uint32_t length, std::uint32_t distance) {
        stream.match(length, distance);
        for (std::uint32_t k = 0; k < length; ++k)
            expected.push_back(expected[expected.size() - distance]);
    }
    // Random literals, then random far and near matches, up to exactly `size` bytes: cheap history that
    // repeats with no period a wrong source could hide behind.
    void history(std::size_t size) {
        while (expected.size() < 4096)
            literal(static_cast<int>(next(256)));
        while (expected.size() + 300 < size) {
            const auto reach =
                static_cast<std::uint32_t>(std::min<std::size_t>(expected.size(), Rar20::windowSize));
            const std::uint32_t distance = 1 + next(reach);
            match(3 + Rar20::newMatchBonus(distance) + next(256), distance);
        }
        while (expected.size() < size)
            literal(static_cast<int>(next(256)));
    }
};

// Matches around the window's wrap, from both sides: the write position just past or just before the
// window's end, the source just ahead of the write position in the ring (a distance near the window's
// size), at it, or across the end.
struct WrapCase {
    const char* what;
    std::size_t produced; // bytes before the match; the write position is this modulo the window
    std::uint32_t distance;
    std::uint32_t length;
};

TEST(Rar20Decoder, MatchesAtTheWindowsWrapCopyLikePlainLz) {
    constexpr std::uint32_t w = Rar20::windowSize;
    const WrapCase cases[] = {
        {"source two ahead in the ring, overlapping", w + 10, w - 2, 7},
        {"source one short of apart", w + 10, w - 6, 7},
        {"source exactly apart", w + 10, w - 7, 7},
        {"source long and overlapping", w + 300, w - 100, 250},
        {"source at the write position", w + 10, w, 7},
        {"source across the window's end", w + 3, 10, 20},
        {"write across the window's end, far source", 2 * w - 3, w - 2, 7},
        {"write across the window's end, near source", 2 * w - 3, 100, 50},
        {"write at the window's end, source at its start", 2 * w - 7, w - 7, 7},
        {"pattern across the window's end", 2 * w - 2, 3, 10},
    };
    for (const WrapCase& c : cases) {
        LzPair lz;
        lz.stream.lzTables();
        lz.history(c.produced);
        lz.match(c.length, c.distance);
        lz.literal('z');
        const auto size = static_cast<std::uint32_t>(lz.expected.size());
        const std::string out = decode(lz.stream.finish(), size);
        EXPECT_EQ(lastDecodeOutcome(), Rar20Outcome::complete) << c.what;
        ASSERT_EQ(out.size(), size) << c.what;
        EXPECT_TRUE(out == lz.expected)
            << c.what << ": first difference at "
            << std::mismatch(out.begin(), out.end(), lz.expected.begin()).first - out.begin();
    }
}

TEST(Rar20Audio, WeightsChangeOnlyEvery32ndByte) {
    Rar20AudioChannel channel;
    std::int32_t channelDelta = 0;
    for (int i = 1; i <= 64; ++i) {
        const Rar20AudioChannel before = channel;
        decodeAudio(channel, channelDelta, (i * 37) & 0xFF);
        const bool changed = before.K1 != channel.K1 || before.K2 != channel.K2 || before.K3 != channel.K3 ||
                             before.K4 != channel.K4 || before.K5 != channel.K5;
        // A change is allowed at bytes 32 and 64 but not demanded there; the check after the loop
        // asks for some weight other than zero.
        if (i % 32 != 0) {
            EXPECT_FALSE(changed) << "byte " << i;
        }
    }
    EXPECT_NE(channel.K1 | channel.K2 | channel.K3 | channel.K4 | channel.K5, 0);
}

TEST(Rar20Audio, DeltaForInvertsTheDecoder) {
    Rar20AudioChannel channel;
    std::int32_t channelDelta = 0;
    for (int i = 0; i < 1000; ++i) {
        // The value stays near 28, 128 or 228 for seven bytes and then jumps; with the 0 to 4
        // added it runs from 28 to 232 and fits a byte.
        const auto value = static_cast<std::uint8_t>(128 + 100 * ((i / 7) % 3 - 1) + i % 5);
        // The delta is worked out from the same state that the decoder then advances, so this call
        // must come first.
        const std::int32_t delta = audioDeltaFor(channel, channelDelta, value);
        EXPECT_EQ(decodeAudio(channel, channelDelta, delta), value) << i;
    }
}

} // namespace

// Open question of the decoder, the read position after an empty refill: the carry-over moves the read
// position back by 8160 (inAddr mod 32 in the window of a refill), and when no packed byte is left the
// valid bytes end with the carried ones that were data, not at the read position: bits still unread
// there are read, and only bits past them count as an overrun.
TEST(Rar20BitInput, AnEmptyRefillKeepsTheCarriedBytesThatWereData) {
    std::vector<std::uint8_t> bytes(8180);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    ArchiveBuffer archive{bytes.data(), static_cast<std::uint32_t>(bytes.size()), 0};
    PackedSource source{&archive, archive.size};
    Rar20BitInput in;
    in.firstFill(source);
    ASSERT_EQ(in.readTop, 8180);
    in.inAddr = 8170;
    in.inBit = 5;
    in.fillInput(source);
    EXPECT_EQ(in.inAddr, 10);
    EXPECT_EQ(in.inBit, 5);
    EXPECT_EQ(in.readTop, 20) << "the 20 carried bytes that were data";
    EXPECT_EQ(in.input[10], bytes[8170]);
    EXPECT_EQ(in.input[19], bytes[8179]);
    EXPECT_EQ(in.input[20], 0) << "past the data the buffer is zero";
    EXPECT_FALSE(in.overrun());
    in.addBits(75); // to the last bit of the data
    EXPECT_FALSE(in.overrun());
    in.addBits(1);
    EXPECT_TRUE(in.overrun());
}

// Open question of the decoder, what follows an overrun flush: what earlier flushes delivered stays,
// the flush that would pass the declared size delivers nothing and ends the decoding, and nothing after
// it adds to the member, which comes out short while the lookup still succeeds.
TEST(Rar20Decoder, AnOverrunningFlushLeavesTheMemberShortWithWhatWasDelivered) {
    const std::uint32_t declared = (1u << 20) + 100; // more than a window: one flush half-way
    const std::vector<std::uint8_t> stream = literals("a", [](Rar20StreamBuilder& s) {
        for (int i = 0; i < 4100; ++i)
            s.newMatch(27, 31, 5, 0, 0, 0); // 258 bytes at distance 1
    });
    const std::string out = decode(stream, declared);
    EXPECT_EQ(lastDecodeOutcome(), Rar20Outcome::outputOverrun);
    EXPECT_GT(out.size(), (1u << 20) - 300) << "the half-way flush stays delivered";
    EXPECT_LT(out.size(), (1u << 20));
    EXPECT_EQ(out.find_first_not_of('a'), std::string::npos);
}
