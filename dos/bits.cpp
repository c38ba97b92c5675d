#include "dos/bits.hpp"

namespace dos {

int trailing_zeros(std::uint64_t value)
{
    // The 32-bit count is one instruction on a 386; only the half that
    // holds the lowest set bit is counted.
    const auto low = static_cast<std::uint32_t>(value);
    if (low != 0)
        return __builtin_ctz(low);
    const auto high = static_cast<std::uint32_t>(value >> 32);
    return high != 0 ? 32 + __builtin_ctz(high) : 64;
}

}  // namespace dos
