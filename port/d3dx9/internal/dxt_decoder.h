#pragma once
// Decodes DXT1/3/5 blocks into A8R8G8B8 pixels (bytes B, G, R, A). Textures made from DXT files hold
// the decoded pixels, so mip levels can be filtered and every device format path stays the same.

#include "image.h"

#include <cstdint>
#include <vector>

namespace d3dx9port {

// Decodes one level; sub must describe a DXT level whose bytes lie in blocks. Returns width × height ×
// depth pixels, rows top first.
std::vector<std::uint8_t> decodeDxtLevel(ImageFormat format, const ImageSubresource& sub,
                                         const std::uint8_t* blocks);

// The whole image decoded: format A8R8G8B8, subresources laid out afresh.
Image decodeDxtImage(const Image& image);

} // namespace d3dx9port
