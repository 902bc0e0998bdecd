/*
 * Checks the three XOR passes that descramble a buffer, first one at a time and then together.
 * Running a pass over zeros leaves its mask in the buffer, which the tests compare with masks
 * written out by hand for short lengths, where the edge cases lie. The last test relies on XOR
 * cancelling itself when applied twice.
 */
#include <descramble.h>
#include <scramble_key.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace {

using ScrambleKey::K1;
using ScrambleKey::K2;
using ScrambleKey::K3;
using ScrambleKey::K4;

// The mask each pass puts on a zeroed buffer.
std::vector<std::uint8_t> passMask(std::uint32_t length, int pass) {
    std::vector<std::uint8_t> bytes(length, 0);
    descramblePass(bytes.data(), length, pass);
    return bytes;
}

using Mask = std::vector<std::uint8_t>;

struct PassCase {
    std::uint32_t length;
    int pass;
    Mask expected;
};

TEST(Descramble, PassMasksForShortLengths) {
    const std::uint8_t both = K3 ^ K4;
    // Pass 1 works in groups of four: K1 goes to i + 1 only if i + 2 exists too, so length 2 gets
    // nothing and length 3 does; K2 goes to i + 3. Pass 2 puts K3 on every byte but the last and
    // K4 on every byte but the first, so inner bytes get both and a single byte neither. Pass 3
    // uses the byte's index.
    const PassCase cases[] = {
        {0, 1, {}},
        {1, 1, {0}},
        {2, 1, {0, 0}},
        {3, 1, {0, K1, 0}},
        {4, 1, {0, K1, 0, K2}},
        {6, 1, {0, K1, 0, K2, 0, 0}},
        {7, 1, {0, K1, 0, K2, 0, K1, 0}}, // i = 0 and 4; nothing at 7
        {0, 2, {}},
        {1, 2, {0}},
        {2, 2, {K3, K4}},
        {5, 2, {K3, both, both, both, K4}},
        {0, 3, {}},
        {7, 3, {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const PassCase& c : cases)
        EXPECT_EQ(passMask(c.length, c.pass), c.expected) << "length " << c.length << ", pass " << c.pass;
}

TEST(Descramble, PositionPassWrapsAt256) {
    const Mask mask = passMask(258, 3);
    EXPECT_EQ(mask[255], 255);
    EXPECT_EQ(mask[256], 0);
    EXPECT_EQ(mask[257], 1);
}

TEST(Descramble, IsItsOwnInverseForEveryShortLength) {
    for (std::uint32_t length = 0; length <= 300; ++length) {
        std::vector<std::uint8_t> original(length);
        // The start value varies with the length and the bytes wrap at 256.
        std::iota(original.begin(), original.end(), static_cast<std::uint8_t>(length * 31));
        std::vector<std::uint8_t> bytes = original;
        descrambleAll(bytes.data(), length);
        // With 0 or 1 bytes all the masks are empty or zero, so nothing changes.
        if (length >= 2) {
            EXPECT_NE(bytes, original) << length;
        }
        descrambleAll(bytes.data(), length);
        EXPECT_EQ(bytes, original) << length;
    }
}

} // namespace
