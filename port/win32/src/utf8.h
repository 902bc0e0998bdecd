#pragma once

#include <windows.h>

#include <string>

namespace win32port {

// Wide text as UTF-8 for SDL and GTK; empty for null.
std::string toUtf8(LPCWSTR text);

} // namespace win32port
