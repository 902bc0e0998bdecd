// Other readers agree with the packer: Debian's unar/lsar and the reference decoder (node-unrar-js,
// WebAssembly) list and extract our archives, with the standard marker, byte for byte and with their
// CRC checks passing.

#include "sample_data.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The status is the raw value from pclose, not a decoded exit code: 0 means a clean exit with code
// 0, and -1 that the shell could not be started.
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
    while (std::fgets(chunk, sizeof chunk, pipe) != nullptr)
        r.output += chunk;
    r.status = pclose(pipe);
    return r;
}

// Single quotes keep the shell from splitting or expanding the path; the path itself must not
// contain one.
std::string quoted(const fs::path& p) {
    std::string text = "'";
    text += p.string();
    text += '\'';
    return text;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as empty.
std::vector<std::uint8_t> readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test runs once per packer option. SetUp writes the sample members to a folder and packs
// them into a fresh archive, the test hands that archive to one reader, and TearDown removes the
// whole folder.
class PackPeers : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("vostra_pack_peer_" + std::to_string(::getpid()) + GetParam());
        // Clears what an interrupted run with the same process id may have left.
        fs::remove_all(root_);
        for (const SampleMember& m : sampleMembers()) {
            fs::create_directories((root_ / "in" / m.name).parent_path());
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before the packer reads it.
            std::ofstream(root_ / "in" / m.name, std::ios::binary)
                .write(reinterpret_cast<const char*>(m.data.data()),
                       static_cast<std::streamsize>(m.data.size()));
        }
        archive_ = root_ / "peer.rar";
        const CommandResult packed = run(std::string(PACK_PATH) + " create " + quoted(archive_) + " " +
                                         quoted(root_ / "in") + " --standard-marker --plain " + GetParam());
        // A fatal failure here makes GoogleTest skip the test body, so no reader runs on an
        // archive that was not made.
        ASSERT_EQ(packed.status, 0) << packed.output;
    }
    void TearDown() override { fs::remove_all(root_); }

    // The samples are generated again with the same seeds, so they equal what SetUp wrote.
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing whole files.
    void expectSameTree(const fs::path& out) {
        for (const SampleMember& m : sampleMembers())
            EXPECT_TRUE(readAll(out / m.name) == m.data) << out << ": " << m.name;
    }

    fs::path root_, archive_;
};

TEST_P(PackPeers, LsarTestsEveryMember) {
    const CommandResult r = run("lsar -t " + quoted(archive_));
    EXPECT_EQ(r.status, 0) << r.output;
    // The count must match as well as the status, so a member the reader does not list also fails
    // the test.
    EXPECT_NE(r.output.find(std::to_string(sampleMembers().size()) + " passed, 0 failed"), std::string::npos)
        << r.output;
}

TEST_P(PackPeers, UnarExtractsEveryMember) {
    // -D stops unar from adding an enclosing folder, which would move the members away from the
    // paths compared below.
    const CommandResult r = run("unar -q -D -o " + quoted(root_ / "unar") + " " + quoted(archive_));
    ASSERT_EQ(r.status, 0) << r.output;
    expectSameTree(root_ / "unar");
}

TEST_P(PackPeers, ReferenceDecoderExtractsEveryMember) {
    const fs::path peer = UNRAR_PEER_DIR;
    // Checked first so that a machine without the decoder gets the install hint instead of a
    // module error from node.
    ASSERT_TRUE(fs::exists(peer / "node_modules" / "node-unrar-js"))
        << "install the reference decoder with " << (peer / "install").string();
    const CommandResult r =
        run("node " + quoted(peer / "extract.js") + " " + quoted(archive_) + " " + quoted(root_ / "ref"));
    ASSERT_EQ(r.status, 0) << r.output;
    expectSameTree(root_ / "ref");
}

TEST_P(PackPeers, OwnReaderExtractsEveryMemberWithCrcs) {
    const CommandResult r =
        run(std::string(PACK_PATH) + " extract " + quoted(archive_) + " " + quoted(root_ / "own"));
    ASSERT_EQ(r.status, 0) << r.output;
    expectSameTree(root_ / "own");
}

TEST_P(PackPeers, ListShowsNameSizesAndMethod) {
    const CommandResult r = run(std::string(PACK_PATH) + " list " + quoted(archive_));
    ASSERT_EQ(r.status, 0) << r.output;
    // Fields are separated by tabs. The empty member has size 0 both packed and unpacked and is
    // stored without compression.
    EXPECT_NE(r.output.find("empty\t0\t0\tstored\n"), std::string::npos) << r.output;
    // The archive holds the backslash form of the name, although the member came from a path with
    // a forward slash.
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
    // Twenty bytes off the end leave the headers whole but the last member's data incomplete. The
    // result goes to a file of its own beside the intact archive.
    bytes.resize(bytes.size() - 20);
    std::ofstream(root_ / "cut.rar", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const CommandResult cut = run(std::string(PACK_PATH) + " extract " + quoted(root_ / "cut.rar") + " " +
                                  quoted(root_ / "x") + " text.txt");
    EXPECT_NE(cut.status, 0);
    EXPECT_NE(cut.output.find("cut.rar: member text.txt"), std::string::npos) << cut.output;
}

// GoogleTest accepts only letters, digits and underscores in these names and no empty one, so
// neither option string can serve as its own name.
INSTANTIATE_TEST_SUITE_P(Archives, PackPeers, ::testing::Values("", "--solid"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).empty() ? "normal" : "solid";
                         });

} // namespace
