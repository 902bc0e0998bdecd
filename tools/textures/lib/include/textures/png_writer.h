#pragma once

#include "textures/image.h"

#include <string>

namespace textures {

// Writes an 8-bit RGBA PNG (no time stamp or other varying chunks: same image, same bytes).
// Returns an empty string on success, else what went wrong.
std::string writePng(const std::string& path, const Image& image);

} // namespace textures
