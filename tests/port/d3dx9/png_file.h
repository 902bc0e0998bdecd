#pragma once
// Writes PNG files for the image tests through libpng's simplified writer.

#include <cstdint>
#include <png.h>
#include <vector>

// pixels hold width × height texels of the given PNG_FORMAT_*, rows top first.
inline std::vector<std::uint8_t> pngFile(unsigned width, unsigned height, png_uint_32 format,
                                         const std::vector<std::uint8_t>& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = format;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::vector<std::uint8_t> file(size);
    png_image_write_to_memory(&image, file.data(), &size, 0, pixels.data(), 0, nullptr);
    file.resize(size);
    return file;
}
