#pragma once
// Shell lightweight utilities: a read-only memory stream.

#include <objidl.h>
#include <windows.h>

// A stream over a private copy of `size` bytes from `data`; the caller owns the returned stream
// (one reference). Writes and resizing are refused. Null when the copy cannot be made.
IStream* SHCreateMemStream(const BYTE* data, UINT size);
