/*
 * Packs the sample members in memory and reads them back with the project's own reader. The writer
 * returns the archive bytes and a report per member; a scrambled archive, or one with the standard
 * marker, must pass through normaliseArchive before the reader can use it. The tests also fix the
 * method chosen per member, the gain from solid packing and that output is repeatable.
 */
#include "sample_data.h"

#include <archive_listing.h>
#include <archive_reader.h>
#include <archive_writer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

std::vector<PackInput> inputs() {
    std::vector<PackInput> members;
    for (SampleMember& m : sampleMembers()) {
        // Members are packed and looked up under backslash names, so the tests use the converted
        // name on both sides.
        std::replace(m.name.begin(), m.name.end(), '/', '\\');
        members.push_back({m.name, std::move(m.data)});
    }
    return members;
}

struct Packed {
    std::vector<std::uint8_t> bytes;
    std::map<std::string, PackReport> reports;
};

Packed pack(const std::vector<PackInput>& members, PackOptions options) {
    std::vector<PackReport> reports;
    Packed p{writeArchive(members, options, reports), {}};
    for (const PackReport& r : reports)
        p.reports[r.name] = r;
    return p;
}

std::vector<std::uint8_t> extract(std::vector<std::uint8_t>& archive, const std::string& name) {
    ArchiveBuffer buffer{archive.data(), static_cast<std::uint32_t>(archive.size()), 0};
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (extractFile(&data, &size, name.c_str(), &buffer, nullptr) == 0)
        return {'<', 'n', 'o', 'n', 'e', '>'};
    std::vector<std::uint8_t> out(data, data + size);
    // The reader allocates the data with new[] and hands it to the caller.
    delete[] data;
    return out;
}

// The options are, in order: solid, standard marker, plain.
struct Variant {
    const char* what;
    PackOptions options;
};

TEST(PackRoundTrip, EveryMemberComesBackThroughTheReader) {
    const std::vector<PackInput> members = inputs();
    const Variant variants[] = {
        {"plain", {false, false, true}},
        {"scrambled", {false, false, false}},
        {"solid, plain", {true, false, true}},
        {"solid, scrambled", {true, false, false}},
    };
    for (const Variant& v : variants) {
        Packed p = pack(members, v.options);
        if (!v.options.plain) {
            // Works on the bytes in place, so it runs once per archive, before the first
            // extraction.
            ASSERT_TRUE(normaliseArchive(p.bytes)) << v.what;
        }
        for (const PackInput& m : members)
            EXPECT_TRUE(extract(p.bytes, m.name) == m.data) << v.what << ": " << m.name;
    }
}

TEST(PackRoundTrip, ScrambledArchiveHidesTheMarker) {
    Packed p = pack(inputs(), {false, false, false});
    EXPECT_FALSE(std::equal(archiveMarker, archiveMarker + 7, p.bytes.begin()));
    EXPECT_EQ(extract(p.bytes, "text.txt").size(), 6u); // "<none>": the reader needs it unscrambled
}

TEST(PackRoundTrip, MethodsChosenBySize) {
    const Packed p = pack(inputs(), {false, false, true});
    EXPECT_EQ(p.reports.at("random.bin").method, "stored");
    EXPECT_EQ(p.reports.at("empty").method, "stored");
    EXPECT_EQ(p.reports.at("text.txt").method, "lz");
    // The 500,000 bytes of runs must shrink to less than a hundredth, under 5,000 bytes.
    EXPECT_LT(p.reports.at("runs.bin").packedSize * 100, p.reports.at("runs.bin").unpackedSize);
    for (int c = 1; c <= 4; ++c) {
        const PackReport& r = p.reports.at("audio" + std::to_string(c) + ".raw");
        // The packer has to find the channel count from the data: audio3.raw must be reported as
        // "audio 3".
        EXPECT_EQ(r.method, "audio " + std::to_string(c));
        EXPECT_LT(r.packedSize * 2, r.unpackedSize) << r.name;
    }
}

TEST(PackRoundTrip, SolidArchiveIsSmallerForRelatedMembers) {
    const std::vector<std::uint8_t> text = sampleText(100000, 5);
    const std::vector<PackInput> members = {{"a.txt", text}, {"b.txt", text}};
    // Solid must come to less than about 60 % of the normal size. The second text is a copy of the
    // first, which a solid archive can refer back to, while a normal one packs it again in full.
    EXPECT_LT(pack(members, {true, false, true}).bytes.size() * 10 / 6,
              pack(members, {false, false, true}).bytes.size());
}

TEST(PackRoundTrip, SameBytesEveryTime) {
    // Solid and scrambled together: neither step may bring in anything that changes between runs.
    EXPECT_TRUE(pack(inputs(), {true, false, false}).bytes == pack(inputs(), {true, false, false}).bytes);
}

TEST(PackRoundTrip, StandardMarkerIsSwappedForTheReader) {
    Packed p = pack(inputs(), {false, true, true});
    EXPECT_TRUE(std::equal(standardRarMarker, standardRarMarker + 7, p.bytes.begin()));
    ASSERT_TRUE(normaliseArchive(p.bytes));
    EXPECT_TRUE(extract(p.bytes, "records.bin") == sampleRecords(20000));
}

} // namespace
