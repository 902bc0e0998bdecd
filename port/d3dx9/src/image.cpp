/*
 * Works out how many bytes an image of a given format and size takes, per row, per slice and in
 * total. Block-compressed formats are counted in 4 x 4 blocks, the others in pixels.
 */
#include "image.h"

#include <algorithm>

namespace d3dx9port {

bool isBlockCompressed(ImageFormat format) {
    return format == ImageFormat::DXT1 || format == ImageFormat::DXT3 || format == ImageFormat::DXT5;
}

// Bytes per block for the DXT formats, per pixel for the rest.
unsigned formatUnitBytes(ImageFormat format) {
    switch (format) {
    case ImageFormat::L8:
        return 1;
    case ImageFormat::DXT1:
        return 8;
    case ImageFormat::DXT3:
    case ImageFormat::DXT5:
        return 16;
    case ImageFormat::A8R8G8B8:
    case ImageFormat::X8R8G8B8:
    case ImageFormat::A8B8G8R8:
    case ImageFormat::R32F:
        return 4;
    }
    return 4;
}

ImageSubresource subresourceLayout(ImageFormat format, unsigned width, unsigned height, unsigned depth) {
    ImageSubresource layout;
    // A zero dimension counts as 1.
    layout.width = std::max(width, 1u);
    layout.height = std::max(height, 1u);
    layout.depth = std::max(depth, 1u);
    const bool blocks = isBlockCompressed(format);
    // Partial blocks round up: 5 x 5 in DXT1 gives 2 columns and 2 rows, so a row pitch of 16 and
    // a slice of 32 bytes.
    const std::size_t columns = blocks ? (layout.width + 3) / 4 : layout.width;
    const std::size_t rows = blocks ? (layout.height + 3) / 4 : layout.height;
    layout.rowPitch = columns * formatUnitBytes(format);
    layout.slicePitch = layout.rowPitch * rows;
    layout.size = layout.slicePitch * layout.depth;
    return layout;
}

} // namespace d3dx9port
