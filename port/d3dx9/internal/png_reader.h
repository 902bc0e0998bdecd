#pragma once
// Reads PNG files held in memory through libpng, into A8R8G8B8 pixels (bytes B, G, R, A), rows top
// first. Images with an alpha channel (or transparency chunk) report A8R8G8B8, others X8R8G8B8 with
// alpha bytes of 255.

#include "image.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace d3dx9port {

enum class PngOutcome {
    Ok,
    NotPng,   // no PNG signature
    TooLarge, // a side beyond 8192 pixels
    Corrupt,  // libpng refused the header or the pixel data (its message is kept)
};

struct PngResult {
    PngOutcome outcome = PngOutcome::Ok;
    std::string message; // libpng's words when Corrupt
    Image image;         // complete only when Ok
};

PngResult readPng(const std::uint8_t* data, std::size_t size);

bool looksLikePng(const std::uint8_t* data, std::size_t size);

} // namespace d3dx9port
