// The helpers g++ calls for 64-bit division and bit counts on a 32-bit
// target. The compiler's own support library is 32-bit code, which a 16-bit
// segment would decode as other instructions, so these stand in for it.
#include <cstdint>

#include "dos/bits.hpp"
#include "dos/divide.hpp"

// The names are the compiler's, reserved to it on purpose.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)

extern "C" {

std::uint64_t __udivdi3(std::uint64_t dividend, std::uint64_t divisor)
{
    return dos::divide_unsigned(dividend, divisor).quotient;
}

std::uint64_t __umoddi3(std::uint64_t dividend, std::uint64_t divisor)
{
    return dos::divide_unsigned(dividend, divisor).remainder;
}

std::uint64_t __udivmoddi4(std::uint64_t dividend, std::uint64_t divisor, std::uint64_t* remainder)
{
    const dos::UnsignedQuotient result = dos::divide_unsigned(dividend, divisor);
    if (remainder != nullptr)
        *remainder = result.remainder;
    return result.quotient;
}

std::int64_t __divdi3(std::int64_t dividend, std::int64_t divisor)
{
    return dos::divide_signed(dividend, divisor).quotient;
}

std::int64_t __moddi3(std::int64_t dividend, std::int64_t divisor)
{
    return dos::divide_signed(dividend, divisor).remainder;
}

int __ctzdi2(std::uint64_t value) { return dos::trailing_zeros(value); }

}  // extern "C"

// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
