/*
 * Fixes the widths of the basic types that the other port headers build on, gives most handle
 * kinds a pointer type of their own, and packs and unpacks 16-bit halves. LONG and DWORD come from
 * fixed-width types because long has 64 bits on 64-bit Linux. WPARAM, LPARAM and LRESULT are as
 * wide as a pointer, so a message can carry an address.
 */
#pragma once
// Basic Windows types as this port defines them: LONG and ULONG are 32-bit, wide characters are
// wchar_t (32-bit on Linux), handles are pointers to opaque records.

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using INT = int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using BOOL = int;
using FLOAT = float;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using SIZE_T = std::size_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using ATOM = WORD;
using COLORREF = DWORD;
using CHAR = char;
using WCHAR = wchar_t;
using LPSTR = char*;
using LPCSTR = const char*;
using LPWSTR = wchar_t*;
using LPCWSTR = const wchar_t*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPBOOL = BOOL*;
using HANDLE = void*;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// DECLARE_PORT_HANDLE(HWND) declares struct HWND__ and makes HWND a pointer to it. The distinct
// structs let the compiler reject an HICON passed as an HWND, and a source file that defines the
// struct can use the handle directly as its record.
#define DECLARE_PORT_HANDLE(name)                                                                            \
    struct name##__;                                                                                         \
    using name = name##__*

DECLARE_PORT_HANDLE(HWND);
DECLARE_PORT_HANDLE(HINSTANCE);
DECLARE_PORT_HANDLE(HICON);
DECLARE_PORT_HANDLE(HCURSOR);
DECLARE_PORT_HANDLE(HBRUSH);
DECLARE_PORT_HANDLE(HMENU);
DECLARE_PORT_HANDLE(HRSRC);
DECLARE_PORT_HANDLE(HMONITOR);
DECLARE_PORT_HANDLE(HDC);
using HMODULE = HINSTANCE;
using HGLOBAL = HANDLE;

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct POINT {
    LONG x;
    LONG y;
};

union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    };
    LONGLONG QuadPart;
};

constexpr WORD LOWORD(ULONG_PTR value) {
    return static_cast<WORD>(value & 0xFFFF);
}
constexpr WORD HIWORD(ULONG_PTR value) {
    return static_cast<WORD>((value >> 16) & 0xFFFF);
}
constexpr BYTE LOBYTE(ULONG_PTR value) {
    return static_cast<BYTE>(value & 0xFF);
}
// Both halves are widened before the shift, so a high word of 0x8000 or more never reaches the
// sign bit of an int. MAKELONG(2, 1) gives 0x00010002, from which LOWORD reads 2 and HIWORD 1.
constexpr DWORD MAKELONG(WORD low, WORD high) {
    return DWORD(low) | (DWORD(high) << 16);
}
