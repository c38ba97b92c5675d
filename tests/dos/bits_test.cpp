#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

#include "dos/bits.hpp"

TEST(TrailingZeros, AgreesWithTheHost)
{
    // Each half on its own, the bit at their border, and no bit at all.
    const std::uint64_t edges[]
        = {0, 1, 0x80000000, 0x100000000, 0x8000000000000000, 0xFFFFFFFF00000000, 0x0000000100000001};
    for (const std::uint64_t value : edges)
        EXPECT_EQ(dos::trailing_zeros(value), std::countr_zero(value)) << std::hex << value;

    std::mt19937_64 random(221226);
    for (int i = 0; i < 10000; ++i) {
        // Values with their lowest set bit anywhere.
        const std::uint64_t value = random() << (random() % 64);
        EXPECT_EQ(dos::trailing_zeros(value), std::countr_zero(value)) << std::hex << value;
    }
}
