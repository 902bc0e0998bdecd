#pragma once
// The fixed 16:9 picture fitted into a back buffer of any size, with black bars.

#include <windows.h>

#include <cstdint>

constexpr float pictureAspect = 1.7777778f; // 16/9 rounded to single precision

struct PictureLayout {
    std::uint32_t width; // picture size in pixels; every full-size render target has it
    std::uint32_t height;
    RECT rect; // where the picture lies; one pixel larger than the picture when a bar is odd
};

PictureLayout computePictureLayout(std::uint32_t modeWidth, std::uint32_t modeHeight);
