/*
 * Checks dos::divide_unsigned and dos::divide_signed against the host's own / and %, first on
 * chosen edge cases and then on 100000 random pairs each. The expect helpers divide on the host as
 * well, so a divisor handed to them must not be zero.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

#include "dos/divide.hpp"

namespace {

struct UnsignedCase {
    std::uint64_t dividend;
    std::uint64_t divisor;
    const char* catches;
};

constexpr std::uint64_t ALL_ONES = std::numeric_limits<std::uint64_t>::max();

// The quotients sit at the borders of 32 and 64 bits: 0xFFFFFFFFFFFFFFFE over 0xFFFFFFFF gives
// 0x100000000, one bit more than 32, with 0xFFFFFFFE left over.
const UnsignedCase UNSIGNED_CASES[] = {
    {ALL_ONES, 1, "a shift of 63 that loses the top quotient bit"},
    {ALL_ONES, ALL_ONES, "divisor equal to the dividend"},
    {0x100000000, 0x100000001, "divisor just above the dividend"},
    {0xFFFFFFFF, 0x100000000, "32-bit dividend over a 64-bit divisor"},
    {0x123456789ABCDEF0, 0x10, "a power of two divisor"},
    {0xFFFFFFFFFFFFFFFE, 0xFFFFFFFF, "a 32-bit divisor with a 64-bit quotient"},
    {0x8000000000000000, 0x7FFFFFFFFFFFFFFF, "remainder left over at the top bit"},
    {0, 7, "a zero dividend"},
};

void expect_unsigned(std::uint64_t dividend, std::uint64_t divisor, const char* catches)
{
    const dos::UnsignedQuotient result = dos::divide_unsigned(dividend, divisor);
    EXPECT_EQ(result.quotient, dividend / divisor) << catches << ": " << dividend << " / " << divisor;
    EXPECT_EQ(result.remainder, dividend % divisor) << catches << ": " << dividend << " % " << divisor;
}

// The most negative value over -1 has no place here: its quotient, 2^63, does not fit, and the
// host's own division is undefined for it.
void expect_signed(std::int64_t dividend, std::int64_t divisor)
{
    const dos::SignedQuotient result = dos::divide_signed(dividend, divisor);
    EXPECT_EQ(result.quotient, dividend / divisor) << dividend << " / " << divisor;
    EXPECT_EQ(result.remainder, dividend % divisor) << dividend << " % " << divisor;
}

// Operands of every length, so that each path (32-bit, short and long
// quotients) is taken many times.
std::uint64_t random_operand(std::mt19937_64& random)
{
    // From 1 to 64 bits, which keeps the shift below within 0 to 63; a shift by 64 would be
    // undefined. With 8 bits the value is at most 255.
    const int bits = static_cast<int>(random() % 64) + 1;
    const std::uint64_t value = random() >> (64 - bits);
    // The result also serves as a divisor, so a zero becomes 1.
    return value == 0 ? 1 : value;
}

}  // namespace

TEST(DivideUnsigned, GivesTheEdgeCasesAsTheHostDoes)
{
    for (const UnsignedCase& c : UNSIGNED_CASES)
        expect_unsigned(c.dividend, c.divisor, c.catches);
}

TEST(DivideUnsigned, AgreesWithTheHostOnRandomOperands)
{
    std::mt19937_64 random(20261222);
    for (int i = 0; i < 100000; ++i)
        expect_unsigned(random_operand(random), random_operand(random), "random");
}

TEST(DivideSigned, TruncatesTowardZeroWithTheDividendsSign)
{
    constexpr std::int64_t MOST_NEGATIVE = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t MOST_POSITIVE = std::numeric_limits<std::int64_t>::max();
    // Each sign pairing, and the most negative value, whose magnitude only
    // unsigned arithmetic holds.
    const std::int64_t cases[][2] = {{7, 2}, {-7, 2}, {7, -2}, {-7, -2}, {MOST_NEGATIVE, 1}, {MOST_NEGATIVE, 3},
        {MOST_NEGATIVE, MOST_POSITIVE}, {MOST_POSITIVE, MOST_NEGATIVE}, {-1, MOST_NEGATIVE}};
    for (const auto& c : cases)
        expect_signed(c[0], c[1]);

    std::mt19937_64 random(61222);
    for (int i = 0; i < 100000; ++i) {
        // Negated as unsigned, which is defined for every value.
        const std::uint64_t top = random_operand(random);
        const std::uint64_t bottom = random_operand(random);
        // A 5 negated is 2^64 - 5, which the cast reads as -5. An operand with its top bit set is
        // negative without the negation, so both signs turn up either way.
        expect_signed(static_cast<std::int64_t>(random() % 2 == 0 ? top : 0 - top),
            static_cast<std::int64_t>(random() % 2 == 0 ? bottom : 0 - bottom));
    }
}
