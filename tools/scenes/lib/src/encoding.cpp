/*
 * Turns vectors of numbers into text, either as separated decimal values or as Base64. The decimal
 * functions share one template built on std::to_chars, so the output does not change with the
 * locale. Both Base64 overloads reduce their input to 32-bit words and pass them to one encoder.
 */
#include "encoding.h"

#include <array>
#include <bit>
#include <charconv>

namespace scenes {

namespace {

template <typename T>
std::string joined(const std::vector<T>& values, std::size_t perLine) {
    std::string out;
    // Enough for a shortest-form float such as -1.1754944e-38 or a ten-digit integer, so the error
    // code of to_chars is not read.
    std::array<char, 32> buffer;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            // Testing perLine first keeps 0 out of the modulo; with perLine 3 the break comes
            // before values 3, 6 and so on.
            out += (perLine != 0 && i % perLine == 0) ? '\n' : ' ';
        }
        auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), values[i]).ptr;
        out.append(buffer.data(), end);
    }
    return out;
}

std::string base64Words(const std::vector<std::uint32_t>& words) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t w : words) {
        // Shifting emits the low byte first on any host: 1.0f is 0x3F800000 and becomes 00 00 80
        // 3F.
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(w >> shift));
        }
    }
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
        std::size_t present = bytes.size() - i < 3 ? bytes.size() - i : 3;
        if (present > 1) {
            group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        }
        if (present > 2) {
            group |= bytes[i + 2];
        }
        for (std::size_t k = 0; k < 4; ++k) {
            // A group of n bytes fills n + 1 characters and pads the rest, so the four bytes of
            // 1.0f give "AACAPw==".
            out += k <= present ? alphabet[(group >> (18 - 6 * k)) & 63] : '=';
        }
    }
    return out;
}

} // namespace

std::string number(float value) {
    return joined(std::vector<float>{value}, 0);
}

std::string numbers(const std::vector<float>& values, std::size_t perLine) {
    return joined(values, perLine);
}

std::string integers(const std::vector<std::uint32_t>& values, std::size_t perLine) {
    return joined(values, perLine);
}

std::string base64(const std::vector<float>& values) {
    std::vector<std::uint32_t> words;
    for (float v : values) {
        words.push_back(std::bit_cast<std::uint32_t>(v));
    }
    return base64Words(words);
}

std::string base64(const std::vector<std::uint32_t>& values) {
    return base64Words(values);
}

} // namespace scenes
