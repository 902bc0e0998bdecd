#include <windows.h>

// The process entry: the program's wWinMain receives what a Windows GUI process would. The command
// line is never passed on: the program takes none.
int main() {
    wchar_t emptyCommandLine[] = L"";
    return wWinMain(GetModuleHandleW(nullptr), nullptr, emptyCommandLine, SW_SHOWDEFAULT);
}
