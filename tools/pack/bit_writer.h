#pragma once
// Writes bits most significant first, the order in which the RAR 2.0 decoder reads them.

#include <cstdint>
#include <vector>

class BitWriter {
public:
    // The low `count` bits of `value` (count ≤ 32).
    void put(std::uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            current_ = static_cast<std::uint8_t>(current_ << 1 | ((value >> i) & 1));
            if (++used_ == 8) {
                bytes_.push_back(current_);
                current_ = 0;
                used_ = 0;
            }
        }
        bits_ += static_cast<std::uint64_t>(count);
    }

    std::uint64_t bits() const { return bits_; }

    // The bytes written, the last one padded with zero bits.
    std::vector<std::uint8_t> finish() {
        if (used_ != 0)
            bytes_.push_back(static_cast<std::uint8_t>(current_ << (8 - used_)));
        used_ = 0;
        current_ = 0;
        return std::move(bytes_);
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::uint8_t current_ = 0; // bits not yet forming a whole byte, right-aligned
    int used_ = 0;             // how many of them
    std::uint64_t bits_ = 0;   // bits written in all
};
