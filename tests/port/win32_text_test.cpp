/*
 * Checks the two text conversions between wide and narrow strings: CP_ACP output is UTF-8, a short
 * buffer makes the call fail, and broken UTF-8 input is replaced.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string toNarrow(const std::wstring& wide) {
    // A length of -1 counts the terminator too, so the result keeps a trailing zero byte.
    const int length = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, narrow.data(), length, nullptr, nullptr),
              length);
    return narrow;
}

} // namespace

TEST(Win32Text, WideToAnsiIsUtf8IncludingTheTerminator) {
    EXPECT_EQ(toNarrow(L"vostra.mp3"), std::string("vostra.mp3", 11));
    // Two, three and four bytes plus the terminator make 10.
    EXPECT_EQ(toNarrow(L"\u00e4\u20ac\U0001F600"), std::string("\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", 10));
    EXPECT_EQ(toNarrow(L""), std::string(1, '\0'));
}

TEST(Win32Text, TooSmallBufferFailsAndWritesNothingPastIt) {
    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"abcdef", -1, buffer, 3, nullptr, nullptr), 0);
    EXPECT_EQ(buffer[3], 'x');
}

TEST(Win32Text, MalformedUtf8BecomesReplacementCharacters) {
    wchar_t wide[8] = {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, "a\xC3", 2, wide, 8);
    ASSERT_EQ(length, 2);
    EXPECT_EQ(wide[0], L'a');
    EXPECT_EQ(wide[1], wchar_t(0xFFFD));
}
