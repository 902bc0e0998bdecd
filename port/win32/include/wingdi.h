#pragma once
// The one GDI call the dialog's fade makes: push pending drawing to the screen.

#include "windef.h"

BOOL GdiFlush();

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
