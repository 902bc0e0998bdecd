/*
 * Fits the largest 16:9 picture into a mode, trying full width first and falling back to full
 * height, then centres it.
 */
#include "picture_layout.h"

PictureLayout computePictureLayout(std::uint32_t modeWidth, std::uint32_t modeHeight) {
    float h = static_cast<float>(modeWidth) / pictureAspect;
    float w = static_cast<float>(modeWidth);
    if (static_cast<float>(modeHeight) < h) { // wider than 16:9
        h = static_cast<float>(modeHeight);
        w = static_cast<float>(modeHeight) * pictureAspect;
    }
    PictureLayout layout{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), {}};
    const auto W = static_cast<LONG>(modeWidth);
    const auto H = static_cast<LONG>(modeHeight);
    if (modeHeight > layout.height) {
        const LONG off = static_cast<LONG>((modeHeight - layout.height) / 2);
        layout.rect = {0, off, W, H - off};
    } else {
        // In a 1366 by 768 mode the picture is 1365 wide; the odd pixel halves to 0, so rect spans
        // all 1366 columns.
        const LONG off = static_cast<LONG>((modeWidth - layout.width) / 2);
        layout.rect = {off, 0, W - off, H};
    }
    return layout;
}
