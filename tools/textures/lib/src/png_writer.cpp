/*
 * Writes an image to disk through libpng, converting one row at a time so that only a single row
 * of bytes is held. Errors after setup arrive as a jump back into the function, which shapes the
 * order of its declarations.
 */
#include "textures/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace textures {

std::string writePng(const std::string& path, const Image& image) {
    // Closes the file on each return path, including the one reached by libpng's jump.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) {
        return "cannot create " + path;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return "cannot start the PNG writer";
    }
    // Allocated before setjmp so that a jump does not skip the vector's destructor.
    std::vector<png_byte> row(static_cast<std::size_t>(image.width) * 4);
    // libpng reports failures by jumping back here; nothing below owns resources but png/info.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "cannot write " + path;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Reads slice 0 only, so a volume would lose its other slices.
            const Colour& c = image.at(x, y);
            png_byte* p = &row[static_cast<std::size_t>(x) * 4];
            // PNG wants R, G, B, A, unlike the order of bgraBytes.
            p[0] = toByte(c.r), p[1] = toByte(c.g), p[2] = toByte(c.b), p[3] = toByte(c.a);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return {};
}

} // namespace textures
