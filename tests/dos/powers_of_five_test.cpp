#include <gtest/gtest.h>

#include <cstdint>

#include <fast_float/fast_float.h>

#include "dos/powers_of_five.hpp"

namespace {

using fast_float::powers;

static_assert(powers::smallest_power_of_five == dos::LOWEST_POWER_OF_FIVE);
static_assert(powers::largest_power_of_five == dos::HIGHEST_POWER_OF_FIVE);
static_assert(powers::number_of_entries == dos::POWER_OF_FIVE_WORDS);

constexpr std::uint16_t UNWRITTEN = 0xA5A5;

// The table made at start-up on DOS must be the header's, bit for bit, and
// written within its own pieces.
TEST(PowersOfFive, AreTheHeadersTable)
{
    struct Guarded {
        std::uint16_t before;
        std::uint16_t table[dos::POWER_OF_FIVE_PIECES];
        std::uint16_t after;
    } made{};
    made.before = UNWRITTEN;
    for (std::uint16_t& piece : made.table)
        piece = UNWRITTEN;
    made.after = UNWRITTEN;
    dos_make_powers_of_five(made.table);
    int wrong = 0;
    for (int i = 0; i < dos::POWER_OF_FIVE_WORDS && wrong < 10; ++i) {
        // Read as a little-endian machine reads the word, whatever this one is.
        std::uint64_t word = 0;
        for (int piece = 3; piece >= 0; --piece)
            word = (word << 16) | made.table[4 * i + piece];
        if (word != powers::power_of_five_128[i]) {
            ADD_FAILURE() << "5^" << dos::LOWEST_POWER_OF_FIVE + i / 2 << (i % 2 == 0 ? ", high" : ", low")
                          << " half: " << std::hex << word << " for " << powers::power_of_five_128[i];
            ++wrong;
        }
    }
    EXPECT_EQ(made.before, UNWRITTEN);
    EXPECT_EQ(made.after, UNWRITTEN);
}

}  // namespace
