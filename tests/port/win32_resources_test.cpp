/*
 * Looks up resources built into the test program itself by type and number, reads their bytes as
 * text, and checks that lookups which match nothing report so.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string resourceText(LPCWSTR type, WORD id) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    if (found == nullptr)
        return "<missing>";
    HGLOBAL loaded = LoadResource(module, found);
    const auto* bytes = static_cast<const char*>(LockResource(loaded));
    // The length comes from SizeofResource because the bytes need not end in a zero.
    return std::string(bytes, SizeofResource(module, found));
}

} // namespace

TEST(Win32Resources, FindsStringAndIntegerTypesByNumber) {
    EXPECT_EQ(resourceText(L"G", 105), "zOr-ZiP fixture bytes\n");
    EXPECT_EQ(resourceText(RT_DIALOG, 101), "zOr-ZiP fixture bytes\n");
}

TEST(Win32Resources, MissingNameOrTypeIsNotFound) {
    EXPECT_EQ(resourceText(L"G", 106), "<missing>");
    // Type names are matched by case: L"G" with the same number is found above.
    EXPECT_EQ(resourceText(L"g", 105), "<missing>");
    EXPECT_EQ(resourceText(RT_DIALOG, 105), "<missing>");
    EXPECT_EQ(FindResourceW(GetModuleHandleA(nullptr), L"name", L"G"), nullptr);
    EXPECT_EQ(SizeofResource(GetModuleHandleA(nullptr), nullptr), 0u);
}
