/*
 * Checks the IStream that SHCreateMemStream returns over a block of bytes: short reads, seeking,
 * refused writes, its reported size, cloning and reference counts. The small tests pin exact
 * return codes and byte counts, and the large one checks that streams alive together do not mix
 * their contents. Every stream is a bare pointer, so each test releases what it created.
 */
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <vector>

TEST(MemoryStream, HoldsItsOwnCopyAndReadsToTheEnd) {
    BYTE source[5] = {1, 2, 3, 4, 5};
    IStream* stream = SHCreateMemStream(source, sizeof source);
    ASSERT_NE(stream, nullptr);
    // The stream must not see this change: the first byte read below is still 1.
    source[0] = 99;

    BYTE out[8] = {};
    ULONG read = 0;
    EXPECT_EQ(stream->Read(out, 3, &read), S_OK);
    EXPECT_EQ(read, 3u);
    EXPECT_EQ(out[0], 1);
    // Three of the five bytes are gone, so asking for 8 gives the last two, 4 and 5, with S_FALSE
    // for a short read.
    EXPECT_EQ(stream->Read(out, 8, &read), S_FALSE);
    EXPECT_EQ(read, 2u);
    EXPECT_EQ(out[1], 5);
    EXPECT_EQ(stream->Read(out, 8, &read), S_FALSE);
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(stream->Release(), 0u);
}

TEST(MemoryStream, SeeksAndRefusesWrites) {
    const BYTE source[4] = {10, 20, 30, 40};
    IStream* stream = SHCreateMemStream(source, sizeof source);
    ASSERT_NE(stream, nullptr);
    LARGE_INTEGER move{};
    move.QuadPart = -1;
    ULARGE_INTEGER position{};
    EXPECT_EQ(stream->Seek(move, STREAM_SEEK_END, &position), S_OK);
    EXPECT_EQ(position.QuadPart, 3u);
    BYTE out = 0;
    EXPECT_EQ(stream->Read(&out, 1, nullptr), S_OK);
    EXPECT_EQ(out, 40);
    // Reading the last byte left the position at 4, so moving by -10 would land before the start.
    move.QuadPart = -10;
    EXPECT_TRUE(FAILED(stream->Seek(move, STREAM_SEEK_CUR, nullptr)));
    EXPECT_TRUE(FAILED(stream->Write(&out, 1, nullptr)));
    STATSTG stat{};
    EXPECT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.cbSize.QuadPart, 4u);
    stream->Release();
}

TEST(MemoryStream, EmptyStreamReadsNothing) {
    IStream* stream = SHCreateMemStream(nullptr, 0);
    ASSERT_NE(stream, nullptr);
    BYTE out = 0;
    // Starts at 7 so that a Read which stored no count would be noticed.
    ULONG read = 7;
    EXPECT_EQ(stream->Read(&out, 1, &read), S_FALSE);
    EXPECT_EQ(read, 0u);
    stream->Release();
}

// Large copies have storage that outlives the stream, for the next one: streams alive together, a
// clone, and a stream taking what another left each read back their own bytes.
TEST(MemoryStream, LargeStreamsKeepTheirOwnBytes) {
    auto bytesOf = [](BYTE first, std::size_t size) {
        std::vector<BYTE> bytes(size);
        // Wraps modulo 256. Different first values differ at every index: 1, 8, 15 against 2, 9,
        // 16.
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<BYTE>(first + i * 7);
        return bytes;
    };
    auto expectBytes = [](IStream* stream, const std::vector<BYTE>& expected) {
        // The spare byte makes Read meet the end, hence S_FALSE, and would reveal a stream that is
        // too long.
        std::vector<BYTE> read(expected.size() + 1);
        ULONG count = 0;
        ASSERT_EQ(stream->Read(read.data(), static_cast<ULONG>(read.size()), &count), S_FALSE);
        ASSERT_EQ(count, expected.size());
        read.pop_back();
        EXPECT_EQ(read, expected);
    };
    const std::vector<BYTE> a = bytesOf(1, 3 << 20);
    const std::vector<BYTE> b = bytesOf(2, 5 << 20);
    const std::vector<BYTE> c = bytesOf(3, 6 << 20);
    IStream* first = SHCreateMemStream(a.data(), static_cast<UINT>(a.size()));
    IStream* second = SHCreateMemStream(b.data(), static_cast<UINT>(b.size()));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    IStream* clone = nullptr;
    ASSERT_EQ(first->Clone(&clone), S_OK);
    EXPECT_EQ(first->Release(), 0u);
    IStream* third = SHCreateMemStream(c.data(), static_cast<UINT>(c.size())); // more than first left
    ASSERT_NE(third, nullptr);
    expectBytes(clone, a);
    expectBytes(second, b);
    expectBytes(third, c);
    EXPECT_EQ(clone->Release(), 0u);
    EXPECT_EQ(second->Release(), 0u);
    EXPECT_EQ(third->Release(), 0u);
}
