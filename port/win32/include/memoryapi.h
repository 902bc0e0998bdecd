#pragma once
// Virtual memory: whole pages from the system, zeroed, for large blocks that a heap would hand back
// to the system and fault in again page by page. What the program asks for only: committing and
// reserving at once at an address of the system's choosing, read-write pages, and releasing a whole
// allocation. Blocks from 2 MiB on are backed by huge pages where the system has them.

#include "windef.h"

constexpr DWORD MEM_COMMIT = 0x1000;
constexpr DWORD MEM_RESERVE = 0x2000;
constexpr DWORD MEM_RELEASE = 0x8000;
constexpr DWORD PAGE_READWRITE = 0x04;

// Null when the request is not one of the above or the system has no memory for it.
LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect);
// Releases what VirtualAlloc gave, by its start and a size of 0; FALSE for anything else.
BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType);
