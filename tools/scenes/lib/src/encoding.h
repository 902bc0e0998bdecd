#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scenes {

// The shortest decimal text that reads back as exactly the same float.
std::string number(float value);
// Numbers separated by single spaces, with a line break after every `perLine` of them.
std::string numbers(const std::vector<float>& values, std::size_t perLine = 0);
std::string integers(const std::vector<std::uint32_t>& values, std::size_t perLine = 0);

// Standard Base64 (with "=" padding) of the values as little-endian 32-bit words.
std::string base64(const std::vector<float>& values);
std::string base64(const std::vector<std::uint32_t>& values);

} // namespace scenes
