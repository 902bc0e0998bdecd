#pragma once
// Reads DDS files: 2D textures, cube maps and volumes with their mip chains, in the formats
// A8R8G8B8, X8R8G8B8, A8B8G8R8, L8, R32F, DXT1, DXT3 and DXT5. The header is validated before any
// pixel byte is read, and every level is checked to lie inside the file.

#include "image.h"

#include <cstddef>
#include <cstdint>

namespace d3dx9port {

enum class DdsOutcome {
    Ok,
    TooShort,           // fewer bytes than the magic and the header
    BadMagic,           // does not start with "DDS "
    BadHeaderSize,      // header size field is not 124
    BadPixelFormatSize, // pixel format size field is not 32
    ZeroSize,           // width, height or (for volumes) depth is 0
    TooLarge,           // a side beyond 16384 texels or a depth beyond 2048
    UnsupportedFormat,  // a pixel format other than those listed above (DX10 headers included)
    BadMipCount,        // more levels than the largest side allows
    IncompleteCube,     // a cube map that does not hold all six faces
    CubeNotSquare,      // a cube map whose faces are not square
    CubeAndVolume,      // both cube and volume flags
    Truncated,          // the file ends before the last level's bytes
};

struct DdsResult {
    DdsOutcome outcome = DdsOutcome::Ok;
    Image image; // complete only when Ok
};

DdsResult readDds(const std::uint8_t* data, std::size_t size);

const char* ddsOutcomeName(DdsOutcome outcome);

} // namespace d3dx9port
