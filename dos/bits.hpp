#pragma once
// Bit counts on 64-bit words from 32-bit operations, for a target whose
// compiler calls out to a support library for them and has none to link.
#include <cstdint>

namespace dos {

// How many of the low bits of `value` are zero before the lowest one that
// is set: 0 to 63, and 64 for a `value` of 0.
int trailing_zeros(std::uint64_t value);

}  // namespace dos
