/*
 * Reads and writes PNG files through libpng's simplified interface, asking for RGBA both ways so
 * that the bytes match Picture's layout whatever the file's own format.
 */
#include "picture.h"

#include <png.h>

std::string readPng(const std::string& path, Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return "cannot read " + path + ": " + image.message;
    image.format = PNG_FORMAT_RGBA;
    // The size is known only after the header has been read, and the buffer must exist before
    // decoding fills it. The caller's old picture is lost even if decoding then fails.
    picture = Picture(int(image.width), int(image.height));
    if (png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) == 0)
        return "cannot decode " + path + ": " + image.message;
    return "";
}

std::string writePng(const std::string& path, const Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.width);
    image.height = png_uint_32(picture.height);
    image.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&image, path.c_str(), 0, picture.rgba.data(), 0, nullptr) == 0)
        return "cannot write " + path + ": " + image.message;
    return "";
}
