// Other readers agree with the packer: Debian's unar/lsar and the reference decoder (node-unrar-js,
// WebAssembly) list and extract our archives, with the standard marker, byte for byte and with their
// CRC checks passing.

#include "sample_data.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

// The status is the raw wait status from pclose, not an exit code, and -1 when the pipe could not
// be opened. The tests therefore only compare it with 0.
struct CommandResult {
    int status;
    std::string output;
};

CommandResult run(const std::string& command) {
    CommandResult r{-1, ""};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return r;
    char chunk[4096];
    // Lines longer than the chunk arrive in several parts and are joined again. Each part is
    // appended as a C string, so this suits text output, not binary data.
    while (std::fgets(chunk, sizeof chunk, pipe) != nullptr)
        r.output += chunk;
    r.status = pclose(pipe);
    return r;
}

// Single quotes make the shell take spaces and other special characters literally; the path itself
// must not contain a single quote.
std::string quoted(const fs::path& p) {
    std::string text = "'";
    text += p.string();
    text += '\'';
    return text;
}

// A file that cannot be opened reads as empty, so a member with data that was never extracted
// shows up as a mismatch.
std::vector<std::uint8_t> readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test gets a freshly packed archive of the sample members. The parameter is an extra option
// for the packer's create command, so every test runs once per kind of archive.
class PackPeers : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // The process id and the parameter keep the folders of parallel test processes and of the
        // two variants apart: process 1234 with --solid uses vostra_pack_peer_1234--solid.
        root_ = fs::temp_directory_path() / ("vostra_pack_peer_" + std::to_string(::getpid()) + GetParam());
        fs::remove_all(root_);
        for (const SampleMember& m : sampleMembers()) {
            // Member names can contain folders, which ofstream does not create. The temporary
            // stream closes at the end of its statement, so the bytes are on file before the
            // packer reads them.
            fs::create_directories((root_ / "in" / m.name).parent_path());
            std::ofstream(root_ / "in" / m.name, std::ios::binary)
                .write(reinterpret_cast<const char*>(m.data.data()),
                       static_cast<std::streamsize>(m.data.size()));
        }
        archive_ = root_ / "peer.rar";
        // The parameter is added unquoted, so an empty one adds no argument at all.
        const CommandResult packed = run(std::string(PACK_PATH) + " create " + quoted(archive_) + " " +
                                         quoted(root_ / "in") + " --standard-marker --plain " + GetParam());
        // A fatal failure here skips the test body, while TearDown still removes the folder.
        ASSERT_EQ(packed.status, 0) << packed.output;
    }
    void TearDown() override { fs::remove_all(root_); }

    void expectSameTree(const fs::path& out) {
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing whole files. Only the sample
        // members are looked up; extra files in the folder go unnoticed.
        for (const SampleMember& m : sampleMembers())
            EXPECT_TRUE(readAll(out / m.name) == m.data) << out << ": " << m.name;
    }

    fs::path root_, archive_;
};

TEST_P(PackPeers, LsarTestsEveryMember) {
    const CommandResult r = run("lsar -t " + quoted(archive_));
    EXPECT_EQ(r.status, 0) << r.output;
    // The exact count also catches a member that lsar did not see at all, which "0 failed" alone
    // would not.
    EXPECT_NE(r.output.find(std::to_string(sampleMembers().size()) + " passed, 0 failed"), std::string::npos)
        << r.output;
}

TEST_P(PackPeers, UnarExtractsEveryMember) {
    // With -D unar adds no enclosing folder of its own, so the members land where expectSameTree
    // looks for them.
    const CommandResult r = run("unar -q -D -o " + quoted(root_ / "unar") + " " + quoted(archive_));
    ASSERT_EQ(r.status, 0) << r.output;
    expectSameTree(root_ / "unar");
}

TEST_P(PackPeers, ReferenceDecoderExtractsEveryMember) {
    const fs::path peer = UNRAR_PEER_DIR;
    // Checked before node is started, so that a missing install gives this hint instead of a
    // module error.
    ASSERT_TRUE(fs::exists(peer / "node_modules" / "node-unrar-js"))
        << "install the reference decoder with " << (peer / "install").string();
    const CommandResult r =
        run("node " + quoted(peer / "extract.js") + " " + quoted(archive_) + " " + quoted(root_ / "ref"));
    ASSERT_EQ(r.status, 0) << r.output;
    expectSameTree(root_ / "ref");
}

// Writer and reader are the same program here, so a mistake made the same way in both would pass;
// the tests with the other readers cover that.
TEST_P(PackPeers, OwnReaderExtractsEveryMemberWithCrcs) {
    const CommandResult r =
        run(std::string(PACK_PATH) + " extract " + quoted(archive_) + " " + quoted(root_ / "own"));
    ASSERT_EQ(r.status, 0) << r.output;
    expectSameTree(root_ / "own");
}

TEST_P(PackPeers, ListShowsNameSizesAndMethod) {
    const CommandResult r = run(std::string(PACK_PATH) + " list " + quoted(archive_));
    ASSERT_EQ(r.status, 0) << r.output;
    // Fields are separated by tabs, and the closing newline pins the method as the last one.
    EXPECT_NE(r.output.find("empty\t0\t0\tstored\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("folder\\inner.txt\t"), std::string::npos) << r.output;
}

TEST_P(PackPeers, FailuresNameArchiveAndMember) {
    const CommandResult missing = run(std::string(PACK_PATH) + " extract " + quoted(archive_) + " " +
                                      quoted(root_ / "x") + " no/such.file");
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.output.find(archive_.string() + ": member no/such.file"), std::string::npos)
        << missing.output;

    // The last data area cut short: the member named is the one that comes out short.
    std::vector<std::uint8_t> bytes = readAll(archive_);
    bytes.resize(bytes.size() - 20);
    std::ofstream(root_ / "cut.rar", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const CommandResult cut = run(std::string(PACK_PATH) + " extract " + quoted(root_ / "cut.rar") + " " +
                                  quoted(root_ / "x") + " text.txt");
    EXPECT_NE(cut.status, 0);
    EXPECT_NE(cut.output.find("cut.rar: member text.txt"), std::string::npos) << cut.output;
}

void writeAll(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Where each block after the archive header starts, and the end of the last.
std::vector<std::size_t> blockStarts(const std::vector<std::uint8_t>& bytes) {
    // Sizes in the archive are little-endian: bytes 0x34 0x12 read as 0x1234.
    const auto le16 = [&](std::size_t at) {
        return std::size_t{bytes[at]} | std::size_t{bytes[at + 1]} << 8;
    };
    std::vector<std::size_t> starts;
    // The marker takes 7 bytes, and a block holds its header size at offset 5, hence 12 for the
    // archive header. Each later block spans its header plus a 32-bit data size read as two
    // halves: a header of 40 with 70000 bytes of data gives 40 + 4464 + (1 << 16) = 70040. Every
    // block walked must carry that data size field.
    for (std::size_t pos = 7 + le16(12); pos < bytes.size();
         pos += le16(pos + 5) + le16(pos + 7) + (le16(pos + 9) << 16))
        starts.push_back(pos);
    starts.push_back(bytes.size());
    return starts;
}

TEST_P(PackPeers, ListNamesTheMemberWhereACutArchiveEnds) {
    const std::vector<std::uint8_t> whole = readAll(archive_);
    const std::vector<std::size_t> starts = blockStarts(whole);
    const CommandResult full = run(std::string(PACK_PATH) + " list " + quoted(archive_));
    ASSERT_EQ(full.status, 0) << full.output;
    std::vector<std::string> names;
    // A name runs from the start of a line to its first tab; the search then resumes after that
    // line's newline. For "empty\t0\t0\tstored\n" that takes characters 0 to 4, then moves to the
    // next line. The loop ends when no tab is left.
    for (std::size_t line = 0, next = 0; (next = full.output.find('\t', line)) != std::string::npos;
         line = full.output.find('\n', next) + 1)
        names.push_back(full.output.substr(line, next - line));
    // One block per listed member, plus the end. This also shows that nothing follows the last
    // member's data, which the last case below relies on when it cuts 20 bytes off the end.
    ASSERT_EQ(names.size() + 1, starts.size());
    const struct {
        const char* what;
        std::size_t cut;     // bytes kept
        std::size_t listed;  // members still listed
        std::string message; // what the failure says
    } cases[] = {
        {"inside the first header", starts[0] + 3, 0,
         "the archive ends inside the header of the block before the first member"},
        {"inside the second header", starts[1] + 20, 1,
         "the archive ends inside the header of the block after member " + names[0]},
        {"inside the last data area", whole.size() - 20, names.size() - 1,
         "member " + names.back() + ": the archive ends inside its data"},
    };
    for (const auto& c : cases) {
        writeAll(root_ / "cut.rar", std::vector<std::uint8_t>(
                                        whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.cut)));
        const CommandResult r = run(std::string(PACK_PATH) + " list " + quoted(root_ / "cut.rar"));
        EXPECT_NE(r.status, 0) << c.what;
        EXPECT_NE(r.output.find("cut.rar: " + c.message), std::string::npos) << c.what << "\n" << r.output;
        // The tab tells a listed line from the failure message, which also names a member but puts
        // no tab after it.
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(r.output.find(names[i] + "\t") != std::string::npos, i < c.listed)
                << c.what << ": " << names[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Archives, PackPeers, ::testing::Values("", "--solid"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // GoogleTest accepts neither an empty name nor the dashes of
                             // "--solid", so both values are given names of their own.
                             return std::string(info.param).empty() ? "normal" : "solid";
                         });

} // namespace

namespace {

// Archives laid out as other archivers write them (tests/tools/rar_fixtures, made by hand since no
// RAR writer is packaged): lsar checks their bytes, unar extracts them beside the packer.
class ForeignArchives : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("vostra_pack_foreign_" + std::to_string(::getpid()));
        // An earlier process with the same id may have left its folder behind.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path fixture(const char* name) const { return fs::path(RAR_FIXTURE_DIR) / name; }
    // The lsar check does not stop the extraction; the result returned is unar's alone. The space
    // before "0 failed" keeps "10 failed" from matching.
    CommandResult peerExtract(const fs::path& archive, const fs::path& out) const {
        const CommandResult tested = run("lsar -t " + quoted(archive));
        EXPECT_NE(tested.output.find(" 0 failed"), std::string::npos) << tested.output;
        return run("unar -q -D -o " + quoted(out) + " " + quoted(archive));
    }
    // The members text goes into the command as it is, so the caller supplies the leading space
    // and any quotes; left empty, it names no member.
    CommandResult packExtract(const fs::path& archive, const fs::path& out, const std::string& members = "") {
        return run(std::string(PACK_PATH) + " extract " + quoted(archive) + " " + quoted(out) + members);
    }

    fs::path root_;
};

// Every path below `top` with its kind and, for files, its bytes.
std::map<std::string, std::string> treeOf(const fs::path& top) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(top)) {
        const std::vector<std::uint8_t> bytes =
            entry.is_regular_file() ? readAll(entry.path()) : std::vector<std::uint8_t>{};
        // The marker tells an empty folder from an empty file, whose entry is "". Keying by
        // relative path makes trees under different roots comparable, whatever order the walk
        // takes.
        tree[fs::relative(entry.path(), top).generic_string()] =
            entry.is_directory() ? "<folder>" : std::string(bytes.begin(), bytes.end());
    }
    return tree;
}

TEST_F(ForeignArchives, FolderEntriesBecomeFolders) {
    ASSERT_EQ(peerExtract(fixture("folders.rar"), root_ / "peer").status, 0);
    const CommandResult own = packExtract(fixture("folders.rar"), root_ / "own");
    ASSERT_EQ(own.status, 0) << own.output;
    const auto expected = treeOf(root_ / "peer");
    // Makes sure the peer really created the empty folder; otherwise the two trees could agree by
    // both lacking it. A missing key throws, which fails the test.
    EXPECT_EQ(expected.at("docs/empty"), "<folder>");
    EXPECT_EQ(treeOf(root_ / "own"), expected);
    const CommandResult listed = run(std::string(PACK_PATH) + " list " + quoted(fixture("folders.rar")));
    EXPECT_NE(listed.output.find("docs\\empty\t0\t0\tfolder\n"), std::string::npos) << listed.output;
}

TEST_F(ForeignArchives, UnicodeNamedMembersAreFoundByTheirOemNames) {
    ASSERT_EQ(peerExtract(fixture("unicode.rar"), root_ / "peer").status, 0);
    const struct {
        const char* oemName;
        const char* unicodeName; // as unar writes it
    } members[] = {{"readme.txt", "readme.txt"}, {"delta-?.txt", "delta-\u0394.txt"}};
    for (const auto& m : members) {
        // The quotes keep the shell from treating the ? in the second name as a wildcard.
        const CommandResult own =
            packExtract(fixture("unicode.rar"), root_ / "own", std::string(" '") + m.oemName + "'");
        ASSERT_EQ(own.status, 0) << m.oemName << ": " << own.output;
        // The packer writes the file under the OEM name and unar under the Unicode one, so the
        // same member is read from two differently named paths.
        EXPECT_TRUE(readAll(root_ / "own" / m.oemName) == readAll(root_ / "peer" / m.unicodeName))
            << m.oemName;
    }
}

} // namespace
