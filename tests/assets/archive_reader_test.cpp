/*
 * Checks the archive reader on two kinds of input: hand-made archives with one unusual field each,
 * and real ones packed by the archive writer. The table pairs an archive and a requested name with
 * the string that lookup must return. The later tests cover what a table row can't show: the raw
 * outputs for an empty member, every truncation of an archive, and solid archives, where a member
 * depends on those before it.
 */
#include "archive_fixture.h"

#include <archive_writer.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Overwrites the first 7 bytes, so the archive must be at least that long. The reader expects its
// own marker and refuses the standard one.
std::vector<std::uint8_t> withStandardMarker(std::vector<std::uint8_t> archive) {
    std::copy(standardRarMarker, standardRarMarker + 7, archive.begin());
    return archive;
}

struct LookupCase {
    const char* what;
    std::vector<std::uint8_t> archive;
    std::string name;
    std::string expected;
};

RawBlock stored(const std::string& name, const std::string& data) {
    RawBlock b;
    b.name = name;
    b.data = bytesOf(data);
    return b;
}

// The by-value parameter leaves the caller's archive whole.
std::vector<std::uint8_t> cut(std::vector<std::uint8_t> bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

RawBlock withVersion(RawBlock b, std::uint8_t version) {
    b.unpackVersion = version;
    return b;
}

std::vector<LookupCase> lookupCases() {
    const std::string longName(300, 'n');
    // Declares 10 bytes but holds 3: a stored member yields the bytes it has.
    RawBlock shortStored = stored("short.bin", "abc");
    shortStored.unpackedSize = 10;
    // The declared size must not decide how much is delivered: the result is still 3 bytes.
    RawBlock hugeStored = stored("huge.bin", "abc");
    hugeStored.unpackedSize = 0xFFFFFFFF;
    // Points past the end of the archive. The member counts as found but comes back empty, not as
    // a failure.
    RawBlock lyingPacked = stored("lying.bin", "abc");
    lyingPacked.packedSize = 1000;
    lyingPacked.unpackedSize = 1000;
    // One below the 7 bytes that hold checksum, type, flags and size, which every block needs.
    RawBlock tinyHeader = stored("a", "x");
    tinyHeader.headerSize = 6;
    // 32 fixed bytes and 6 of name need 38; a size of 34 leaves room for 2 name bytes.
    RawBlock nameOutsideHeader = stored("abcdef", "x");
    nameOutsideHeader.headerSize = 34;
    // This type stops the search with its own error, so members after it can't be reached, while
    // those before it can.
    RawBlock subBlock;
    subBlock.type = 0x77;
    subBlock.flags = 0;
    // An unknown type is stepped over together with its 7 data bytes.
    RawBlock otherBlock = stored("", "skip me");
    otherBlock.type = 0x7A;
    // With the flags cleared the reader moves on by the header size alone.
    RawBlock noData = stored("nodata", "");
    noData.flags = 0;

    // The full archive of the first row has 7 + 13 + 32 + 1 = 53 bytes; at 51 even the fixed part
    // of the block header, which ends at 52, is incomplete, and the search ends as if no member
    // were left. Slash, backslash and underscore match each other, and the first match in archive
    // order wins. The version rows mark the limits: 13 and the default 20 are accepted, 12 and 21
    // are not, and the version matters only for a member that gets decoded.
    return {
        {"archive of 51 bytes", cut(rawArchive({stored("a", "")}), 51), "a",
         "<not found: not in the archive>"},
        {"empty buffer", {}, "a", "<not found: no archive marker>"},
        {"standard RAR marker", withStandardMarker(rawArchive({stored("a", "x")})), "a",
         "<not found: no archive marker>"},
        {"archive header size below 13", rawArchive({stored("a", "x")}, 0, 12), "a",
         "<not found: bad archive header>"},
        {"exact name", rawArchive({stored("a.txt", "one")}), "a.txt", "one"},
        {"slash finds underscore, case folded", rawArchive({stored("A_B.PNG", "ab")}), "a/b.png", "ab"},
        {"slash finds backslash", rawArchive({stored("a\\b.png", "ab")}), "a/b.png", "ab"},
        {"underscore finds slash", rawArchive({stored("TEXTURES/A.DDS", "t")}), "textures_a.dds", "t"},
        {"first match wins", rawArchive({stored("A_B", "first"), stored("a/b", "second")}), "a\\b", "first"},
        {"only ASCII letters fold", rawArchive({stored("\xc3\xa4", "umlaut")}), "\xc3\x84",
         "<not found: not in the archive>"},
        {"missing name", rawArchive({stored("a", "x")}), "b", "<not found: not in the archive>"},
        {"stored member shorter than declared", rawArchive({shortStored}), "short.bin", "abc"},
        {"stored member declaring 4 GiB", rawArchive({hugeStored}), "huge.bin", "abc"},
        {"packed size beyond the archive", rawArchive({lyingPacked}), "lying.bin", ""},
        {"zero-size member", rawArchive({stored("empty", "")}), "empty", ""},
        {"member after a sub-block", rawArchive({stored("a", "x"), subBlock, stored("b", "y")}), "b",
         "<not found: sub-block before the member>"},
        {"member before a sub-block", rawArchive({stored("a", "x"), subBlock, stored("b", "y")}), "a", "x"},
        {"other block types are skipped", rawArchive({otherBlock, stored("b", "y")}), "b", "y"},
        {"block without a data area", rawArchive({noData, stored("b", "y")}), "b", "y"},
        {"header size below 7", rawArchive({tinyHeader}), "a", "<not found: bad block header>"},
        {"header shorter than its name", rawArchive({nameOutsideHeader}), "abcdef",
         "<not found: bad block header>"},
        {"name cut at 259 bytes", rawArchive({stored(longName, "long")}), longName.substr(0, 259), "long"},
        {"unpack version 12", rawArchive({withVersion(stored("a", "x"), 12)}), "a",
         "<not found: unsupported unpack version>"},
        {"unpack version 13", rawArchive({withVersion(stored("a", "x"), 13)}), "a", "x"},
        {"unpack version 21", rawArchive({withVersion(stored("a", "x"), 21)}), "a",
         "<not found: unsupported unpack version>"},
        {"bad version of a member that is not decoded",
         rawArchive({withVersion(stored("a", "x"), 99), stored("b", "y")}), "b", "y"},
    };
}

TEST(ArchiveReader, LookupTable) {
    for (const LookupCase& c : lookupCases())
        EXPECT_EQ(lookup(c.archive, c.name.c_str()), c.expected) << c.what;
}

TEST(ArchiveReader, LongNameKeepsTheDataAreaAfterTheWholeName) {
    // The cut name is compared, but the data still starts after all 300 name bytes.
    const std::string longName(300, 'q');
    // Data taken from the end of the cut name would start with the 41 name bytes beyond 259.
    EXPECT_EQ(lookup(rawArchive({stored(longName, "after the name"), stored("next", "n")}), longName.c_str()),
              "after the name");
}

TEST(ArchiveReader, ZeroSizeMemberIsAZeroLengthBuffer) {
    std::vector<std::uint8_t> archive = rawArchive({stored("empty", "")});
    ArchiveBuffer buffer{archive.data(), static_cast<std::uint32_t>(archive.size()), 0};
    std::uint8_t* data = nullptr;
    std::uint32_t size = 7;
    ASSERT_EQ(extractFile(&data, &size, "EMPTY", &buffer, nullptr), 1);
    // The pointer tells an empty member from a failed lookup, which clears both outputs. Even this
    // zero-length buffer has to be freed.
    EXPECT_NE(data, nullptr);
    EXPECT_EQ(size, 0u);
    delete[] data;
}

std::vector<std::uint8_t> packed(const std::vector<PackInput>& members, bool solid) {
    std::vector<PackReport> reports;
    PackOptions options;
    options.solid = solid;
    options.plain = true;
    return writeArchive(members, options, reports);
}

// Every prefix of a real archive either finds the member whole or fails cleanly, or (when the cut
// falls inside the member's data) delivers a short member.
TEST(ArchiveReader, EveryTruncationFailsCleanly) {
    std::string text;
    // The number cycles through 13 values (0, 7, 1, 8, ...), so the text repeats and packs well.
    for (int i = 0; i < 400; ++i)
        text += "line " + std::to_string(i * 7 % 13) + " of the fixture\n";
    const std::vector<PackInput> members = {{"first.txt", bytesOf(text)},
                                            {"second.txt", bytesOf(text + text)}};
    for (bool solid : {false, true}) {
        const std::vector<std::uint8_t> whole = packed(members, solid);
        // Makes sure the uncut archive works, otherwise failures at each cut would prove nothing.
        ASSERT_EQ(lookup(whole, "second.txt"), text + text);
        for (std::size_t cut = 0; cut < whole.size(); ++cut) {
            // The prefix gets a vector of its own, so the bytes after the cut are not there for
            // the reader to find.
            const std::string got =
                lookup(std::vector<std::uint8_t>(whole.begin(), whole.begin() + cut), "second.txt");
            // True for anything that doesn't begin with "<not found". The "<outputs not cleared>"
            // string lands here too and fails the comparison below.
            if (got.rfind("<not found", 0) != 0) {
                // Strictly shorter: no proper prefix may deliver the whole member.
                EXPECT_LT(got.size(), text.size() * 2) << "cut " << cut;
                EXPECT_EQ(got, (text + text).substr(0, got.size())) << "cut " << cut;
            }
        }
    }
}

TEST(ArchiveReader, SolidArchiveDecodesEarlierMembersFirst) {
    // Most of b repeats a, so in a solid archive it can be packed as references into a's data.
    const std::string a(5000, 'a'), b = "bbbb" + a.substr(0, 3000);
    const std::vector<std::uint8_t> archive = packed({{"a", bytesOf(a)}, {"b", bytesOf(b)}}, true);
    EXPECT_EQ(lookup(archive, "b"), b);
    EXPECT_EQ(lookup(archive, "a"), a);
    // Asked again after a, so a lookup must not depend on what the previous one left behind.
    EXPECT_EQ(lookup(archive, "b"), b);
}

} // namespace
