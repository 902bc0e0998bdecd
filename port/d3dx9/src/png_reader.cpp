/*
 * Recognises a PNG in memory by its signature and decodes it through libpng's simplified API into
 * an image with one subresource and four bytes per pixel. Failures come back as an outcome, with
 * libpng's message where libpng reported them.
 */
#include "png_reader.h"

#include <cstring>
#include <png.h>

namespace d3dx9port {

namespace {

constexpr unsigned maxSide = 8192;
constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// png_image keeps libpng's state; png_image_free must run on every path once reading has begun.
class PngImage {
public:
    PngImage() {
        std::memset(&image_, 0, sizeof image_);
        // libpng refuses to begin a read on a structure without this version.
        image_.version = PNG_IMAGE_VERSION;
    }
    ~PngImage() { png_image_free(&image_); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
    png_image& get() { return image_; }

private:
    png_image image_;
};

} // namespace

bool looksLikePng(const std::uint8_t* data, std::size_t size) {
    return data != nullptr && size >= sizeof signature && std::memcmp(data, signature, sizeof signature) == 0;
}

PngResult readPng(const std::uint8_t* data, std::size_t size) {
    PngResult result;
    if (!looksLikePng(data, size)) {
        result.outcome = PngOutcome::NotPng;
        return result;
    }
    PngImage png;
    png_image& image = png.get();
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        result.outcome = PngOutcome::Corrupt;
        result.message = image.message;
        return result;
    }
    // Checked between reading the header and the pixels, so an oversized file never gets a pixel
    // buffer; a side of exactly 8192 passes.
    if (image.width > maxSide || image.height > maxSide) {
        result.outcome = PngOutcome::TooLarge;
        return result;
    }
    // Must be read before the next line replaces the file's format with the requested one, which
    // has the alpha flag set for every file.
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_BGRA;
    Image out;
    out.format = alpha ? ImageFormat::A8R8G8B8 : ImageFormat::X8R8G8B8;
    out.width = image.width;
    out.height = image.height;
    ImageSubresource level = subresourceLayout(out.format, image.width, image.height, 1);
    out.bytes.resize(level.size);
    // libpng counts the stride in components, which for 8-bit BGRA is the same as bytes.
    if (!png_image_finish_read(&image, nullptr, out.bytes.data(), static_cast<png_int_32>(level.rowPitch),
                               nullptr)) {
        result.outcome = PngOutcome::Corrupt;
        result.message = image.message;
        return result;
    }
    out.subresources.push_back(level);
    result.image = std::move(out);
    return result;
}

} // namespace d3dx9port
