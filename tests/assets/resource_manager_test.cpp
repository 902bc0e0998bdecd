/*
 * Checks the resource manager against the fixture files on disk: members opened as streams must
 * hold the same bytes as the fixtures. The tests reach the manager through one helper that first
 * builds the application, and those in one process share its archive buffer and read position. A
 * check that depends on the untouched start-up state therefore runs in a fresh process.
 */
#include "app/demo_app.h"
#include "assets/resource_manager.h"
#include "tests/support/fresh_process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Binary mode keeps the bytes exact for the comparison; a file that cannot be opened gives an
// empty string.
std::string fixture(const char* name) {
    std::ifstream in(std::string(FIXTURE_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads up to 1000 bytes at a time until a read fails or returns zero bytes, so a failure part-way
// looks like a short result. The caller still has to release the stream.
std::string readAll(IStream* stream) {
    std::string out;
    char chunk[1000];
    ULONG read = 0;
    while (stream->Read(chunk, sizeof chunk, &read) >= 0 && read != 0)
        out.append(chunk, read);
    return out;
}

// The first call constructs the application before the instance is fetched; later calls reuse it.
ResourceManager* manager() {
    static DemoApp app(0.0f); // the loading steps go to the application
    return ResourceManager::instance();
}

// One object with one archive: what a use leaves in it (the reader's position after a member was
// read) is what the next use finds, never a fresh copy.
TEST(ResourceManager, IsOneObject) {
    ResourceManager* first = manager();
    IStream* stream = first->openStream(L"intro9.dae");
    ASSERT_NE(stream, nullptr);
    stream->Release();
    const ArchiveBuffer& archive = first->archiveBuffer();
    ASSERT_GT(archive.position, 0u) << "reading a member moves the archive's reader";
    // Copied by value, so the later comparisons have a snapshot that cannot move with the
    // manager's buffer.
    const ArchiveBuffer before = archive;
    ResourceManager* again = ResourceManager::instance();
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->archiveBuffer().data, before.data);
    EXPECT_EQ(again->archiveBuffer().position, before.position);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(again->archiveBuffer().data), 7), "zOr-ZiP")
        << "unscrambled once, not again";
}

// The state the start-up leaves, before anything reads from the archive.
TEST(ResourceManager, ArchiveIsUnscrambledAtStartUp) {
    inFreshProcess([] {
        const ArchiveBuffer& archive = manager()->archiveBuffer();
        // Must stop the test here, since the next line reads seven bytes.
        ASSERT_GT(archive.size, 7u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(archive.data), 7), "zOr-ZiP");
        EXPECT_EQ(archive.position, 0u);
    });
}

TEST(ResourceManager, OpensMembersAsStreams) {
    struct Case {
        const wchar_t* name;
        const char* fixture; // null: no such member
    };
    // Letter case and slash direction don't matter, but the directory does: "tree.png" alone finds
    // nothing.
    const Case cases[] = {
        {L"intro9.dae", "intro9.dae"},
        {L"INTRO9.DAE", "intro9.dae"},
        {L"textures/tree.png", "tree.png"},
        {L"textures\\tree.png", "tree.png"},
        {L"tree.png", nullptr},
        {L"", nullptr},
        {L"intro9.dae\u00e4", nullptr},
    };
    for (const Case& c : cases) {
        IStream* stream = manager()->openStream(c.name);
        if (c.fixture == nullptr) {
            EXPECT_EQ(stream, nullptr);
            continue;
        }
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(readAll(stream), fixture(c.fixture));
        stream->Release();
    }
}

// One routine serves both directions: applied twice, it gives back the nine bytes.
TEST(ResourceManager, DescrambleRestoresWhatItScrambled) {
    std::vector<std::uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::vector<std::uint8_t> original = bytes;
    EXPECT_EQ(manager()->descramble(bytes.data(), static_cast<std::uint32_t>(bytes.size())), 0);
    EXPECT_NE(bytes, original);
    manager()->descramble(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    EXPECT_EQ(bytes, original);
}

TEST(ResourceManager, MissingResourceLeavesTheBufferEmpty) {
    // Starts with junk in each field, so the zeros below can only come from the call.
    ArchiveBuffer buffer{reinterpret_cast<std::uint8_t*>(1), 99, 5};
    EXPECT_EQ(manager()->loadPackedResource(&buffer, 106), 0);
    EXPECT_EQ(buffer.data, nullptr);
    EXPECT_EQ(buffer.size, 0u);
    EXPECT_EQ(buffer.position, 0u);
}

} // namespace
