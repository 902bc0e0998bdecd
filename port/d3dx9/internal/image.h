#pragma once
// A decoded image file before it becomes a texture: its kind, pixel format and every subresource's
// bytes, rows top first as Direct3D stores them.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace d3dx9port {

enum class ImageKind { Flat, Cube, Volume };

enum class ImageFormat {
    A8R8G8B8, // bytes B, G, R, A
    X8R8G8B8, // bytes B, G, R, unused
    A8B8G8R8, // bytes R, G, B, A
    L8,       // one byte of luminance
    R32F,     // one float
    DXT1,     // 4 × 4 blocks of 8 bytes
    DXT3,     // 4 × 4 blocks of 16 bytes, explicit alpha
    DXT5,     // 4 × 4 blocks of 16 bytes, interpolated alpha
};

// One mip level of one face (or the whole depth of one volume level).
struct ImageSubresource {
    unsigned width = 0;
    unsigned height = 0;
    unsigned depth = 1;
    std::size_t offset = 0;     // into Image::bytes
    std::size_t size = 0;       // bytes
    std::size_t rowPitch = 0;   // bytes from one row (of blocks, for DXT) to the next
    std::size_t slicePitch = 0; // bytes from one depth slice to the next
};

struct Image {
    ImageKind kind = ImageKind::Flat;
    ImageFormat format = ImageFormat::A8R8G8B8;
    unsigned width = 0;
    unsigned height = 0;
    unsigned depth = 1;
    unsigned levels = 1;
    unsigned faces = 1;                         // 6 for cube maps, in the order +X, -X, +Y, -Y, +Z, -Z
    std::vector<ImageSubresource> subresources; // face by face, each face's levels in order
    std::vector<std::uint8_t> bytes;

    const ImageSubresource& at(unsigned face, unsigned level) const {
        return subresources[face * levels + level];
    }
};

bool isBlockCompressed(ImageFormat format);

// Bytes per pixel, or per 4 × 4 block for the DXT formats.
unsigned formatUnitBytes(ImageFormat format);

// The rows, pitches and size of one level of the given size.
ImageSubresource subresourceLayout(ImageFormat format, unsigned width, unsigned height, unsigned depth);

} // namespace d3dx9port
