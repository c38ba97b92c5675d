#pragma once
// 64-bit division from 32-bit operations, for a target whose compiler calls
// out to a support library for it and has none to link.
#include <cstdint>

namespace dos {

struct UnsignedQuotient {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

struct SignedQuotient {
    std::int64_t quotient;
    std::int64_t remainder;
};

// `dividend` divided by `divisor`, as the compiler's / and % give it. A
// `divisor` of 0 gives an all-ones quotient and the dividend as remainder
// instead of a trap.
UnsignedQuotient divide_unsigned(std::uint64_t dividend, std::uint64_t divisor);

// The same for signed operands: the quotient truncated toward zero, the
// remainder with the dividend's sign. INT64_MIN divided by -1 gives INT64_MIN.
SignedQuotient divide_signed(std::int64_t dividend, std::int64_t divisor);

}  // namespace dos
