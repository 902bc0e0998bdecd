/*
 * Compares the shared random sequence with a default-seeded std::mt19937, and a table of floats
 * with values worked out from the same generator. The draws advance one state per process, so
 * tests that depend on the place in the sequence run through inFreshProcess; the conversion and
 * table tests draw nothing from it.
 */
#include "platform/random.h"
#include "platform/random_table.h"
#include "tests/support/fresh_process.h"

#include <gtest/gtest.h>

#include <random>

using namespace VAREVOZAZ;

// The tests that read the sequence from its start run in a fresh process, where nothing has drawn from it.

TEST(Random, FirstOutputIsTheReferenceOne) {
    inFreshProcess([] { EXPECT_EQ(randomUInt(), 3499211612u); });
}

TEST(Random, FirstUnitValueIsTheReference53BitOne) {
    inFreshProcess([] { EXPECT_DOUBLE_EQ(randomUnit(), 0.8147236863931789); });
}

TEST(Random, SignedReachesBothEndsExactly) {
    EXPECT_EQ(signedFromUInt(0), -1.0f);
    EXPECT_EQ(signedFromUInt(4294967295u), 1.0f);
    EXPECT_EQ(signedFromUInt(2147483648u), 0.0f);
}

TEST(Random, OneSharedSequenceAcrossTheThreeForms) {
    inFreshProcess([] {
        std::mt19937 reference;
        // Skips the output that the randomUInt call below draws, so both sequences stand at the
        // second one.
        reference.discard(1);
        randomUInt();
        const std::uint32_t second = static_cast<std::uint32_t>(reference());
        EXPECT_EQ(randomSigned(), signedFromUInt(second));
        // One randomUnit draws two 32-bit outputs, here the third and fourth, so the last
        // comparison is on the fifth.
        reference.discard(2);
        randomUnit();
        EXPECT_EQ(randomUInt(), static_cast<std::uint32_t>(reference()));
    });
}

TEST(RandomTable, QuotedEndsAndEveryValueInsideTheUnitInterval) {
    const float first[] = {0.814724f, 0.905792f,  0.126987f, 0.913376f,
                           0.632359f, 0.0975404f, 0.278498f, 0.546881f};
    const float last[] = {0.924581f, 0.22377f, 0.373564f, 0.0875003f, 0.640117f};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(randomTableValues[i], first[i]) << i;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(randomTableValues[randomTableSize - 5 + i], last[i]) << i;
    std::mt19937 reference;
    for (int i = 0; i < randomTableSize; ++i) {
        // The top 27 bits of one output and the top 26 of the next form the 53-bit integer a *
        // 2^26 + b, which 2^-53 scales into [0, 1).
        const std::uint32_t a = static_cast<std::uint32_t>(reference()) >> 5;
        const std::uint32_t b = static_cast<std::uint32_t>(reference()) >> 6;
        const double value = (a * 67108864.0 + b) * 0x1p-53;
        // The tolerance is relative because the table holds six significant digits, whose rounding
        // error is at most 5e-6 of the value.
        EXPECT_NEAR(randomTableValues[i], value, value * 1e-5) << i;
        EXPECT_GT(randomTableValues[i], 0.0f);
        EXPECT_LT(randomTableValues[i], 1.0f);
    }
}
