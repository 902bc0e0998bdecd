#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundtrack {

// Both take interleaved 16-bit stereo and return an empty string on success, else what failed.

std::string writeWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRate);

// Constant-bit-rate MP3 through LAME. The first frame carries LAME's info tag with the encoder delay
// and padding, so gapless decoders return exactly the input samples, the first one first.
std::string writeMp3(const std::string& path, const std::vector<int16_t>& samples, int sampleRate,
                     int kilobitsPerSecond);

} // namespace soundtrack
