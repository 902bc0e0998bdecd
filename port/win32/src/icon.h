#pragma once
// Icons are PNG images held as module resources.

#include <windows.h>

struct SDL_Surface;
typedef struct _GdkPixbuf GdkPixbuf;

struct HICON__ {
    const unsigned char* png; // the resource bytes
    DWORD size;
};

namespace win32port {

// Decoded icon images; null when the icon is missing or not a PNG. The caller frees what it gets.
SDL_Surface* iconSurface(HICON icon);
GdkPixbuf* iconPixbuf(HICON icon);

} // namespace win32port
