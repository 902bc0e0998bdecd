#include <shlwapi.h>

#include <gtest/gtest.h>

TEST(MemoryStream, HoldsItsOwnCopyAndReadsToTheEnd) {
    BYTE source[5] = {1, 2, 3, 4, 5};
    IStream* stream = SHCreateMemStream(source, sizeof source);
    ASSERT_NE(stream, nullptr);
    source[0] = 99;

    BYTE out[8] = {};
    ULONG read = 0;
    EXPECT_EQ(stream->Read(out, 3, &read), S_OK);
    EXPECT_EQ(read, 3u);
    EXPECT_EQ(out[0], 1);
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
    ULONG read = 7;
    EXPECT_EQ(stream->Read(&out, 1, &read), S_FALSE);
    EXPECT_EQ(read, 0u);
    stream->Release();
}
