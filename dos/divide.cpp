#include "dos/divide.hpp"

namespace dos {

namespace {

    int leading_zeros(std::uint64_t value)
    {
        const auto high = static_cast<std::uint32_t>(value >> 32);
        if (high != 0)
            return __builtin_clz(high);
        return 32 + __builtin_clz(static_cast<std::uint32_t>(value));
    }

}  // namespace

UnsignedQuotient divide_unsigned(std::uint64_t dividend, std::uint64_t divisor)
{
    if (divisor == 0)
        return {~std::uint64_t{0}, dividend};
    // Most divisions the program makes fit the processor's own 32-bit one.
    if ((dividend >> 32) == 0) {
        const auto low = static_cast<std::uint32_t>(dividend);
        if ((divisor >> 32) != 0)
            return {0, dividend};
        const auto small = static_cast<std::uint32_t>(divisor);
        return {low / small, low % small};
    }
    if (divisor > dividend)
        return {0, dividend};
    // Long division one bit at a time, starting where the divisor's top bit
    // meets the dividend's, so that small quotients take few steps.
    const int shift = leading_zeros(divisor) - leading_zeros(dividend);
    std::uint64_t shifted = divisor << shift;
    std::uint64_t remainder = dividend;
    std::uint64_t quotient = 0;
    for (int bit = shift; bit >= 0; --bit) {
        quotient <<= 1;
        if (remainder >= shifted) {
            remainder -= shifted;
            quotient |= 1;
        }
        shifted >>= 1;
    }
    return {quotient, remainder};
}

SignedQuotient divide_signed(std::int64_t dividend, std::int64_t divisor)
{
    // Magnitudes in unsigned arithmetic, where negating INT64_MIN is defined.
    const bool dividend_negative = dividend < 0;
    const bool divisor_negative = divisor < 0;
    const std::uint64_t top
        = dividend_negative ? 0 - static_cast<std::uint64_t>(dividend) : static_cast<std::uint64_t>(dividend);
    const std::uint64_t bottom
        = divisor_negative ? 0 - static_cast<std::uint64_t>(divisor) : static_cast<std::uint64_t>(divisor);
    const UnsignedQuotient magnitude = divide_unsigned(top, bottom);
    const std::uint64_t quotient = dividend_negative != divisor_negative ? 0 - magnitude.quotient : magnitude.quotient;
    const std::uint64_t remainder = dividend_negative ? 0 - magnitude.remainder : magnitude.remainder;
    return {static_cast<std::int64_t>(quotient), static_cast<std::int64_t>(remainder)};
}

}  // namespace dos
